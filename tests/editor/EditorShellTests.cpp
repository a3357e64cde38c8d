/*
 * Checks the editor's shell, meaning its tabs, header, preview, file drops and scrolling, by
 * driving the store and state and reading back what the widgets show. Table-driven tests cover the
 * static functions without building an editor. The fixture tests prepare the store and state
 * first, call open(), and then use settle() or time.runDue() to let postponed work happen before
 * they look at the result. Local helpers supply damaged image files, simulated drops and a simple
 * Color section.
 */
#include "EditorTestSupport.h"
#include "editor/EditorHeader.h"
#include "editor/EditorPreview.h"
#include "editor/PreviewChip.h"
#include "editor/SegmentedBar.h"
#include "editor/controls/IconButton.h"
#include "editor/tabs/DitherSection.h"
#include "editor/tabs/PresetsSection.h"
#include "editor/tabs/ShapeSection.h"
#include "render/LivePreview.h"
#include "render/PassthroughView.h"

#include <QDeadlineTimer>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtEndian>

#include <climits>

#include <sys/stat.h>

namespace {

using Tab = Editor::Tab;

// A PNG whose header claims `width` by `height` pixels and that holds no
// picture data: a small file that would need gigabytes once decoded.
QString writeHugePngHeader(const QString& path, quint32 width, quint32 height) {
    // The CRC-32 that PNG chunks carry, computed bit by bit. Subtracting the low bit from zero
    // gives all ones or all zeros, so the polynomial is applied exactly when that bit is set.
    // Correct checksums matter: with wrong ones a decoder could refuse the file before it gets to
    // the declared size.
    auto crc32 = [](const QByteArray& bytes) {
        quint32 crc = 0xFFFFFFFFu;
        for (char byte : bytes) {
            // Where char is signed, a byte above 0x7F would otherwise be sign-extended and flip
            // the upper 24 bits too.
            crc ^= quint8(byte);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    // PNG stores its numbers with the high byte first, so 13 becomes 00 00 00 0D on any machine.
    auto be32 = [](quint32 value) {
        QByteArray bytes(4, 0);
        qToBigEndian(value, bytes.data());
        return bytes;
    };
    // The type, two sizes and five format bytes (8 bits per channel, RGB, then three zeros) make
    // 17 bytes. The explicit length 5 is needed because the literal contains null bytes.
    QByteArray ihdr = QByteArray("IHDR") + be32(width) + be32(height) + QByteArray("\x08\x02\x00\x00\x00", 5);
    // The length field counts the data without the type, hence 13 and not 17, while the checksum
    // covers both.
    QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + be32(13) + ihdr + be32(crc32(ihdr));
    QByteArray iend("IEND");
    png += be32(0) + iend + be32(crc32(iend));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(png);
    return path;
}

// Drops `urls` on the preview as a file manager would; whether it was taken.
bool dropOn(QWidget* target, const QList<QUrl>& urls) {
    // Lives on the stack, which is enough because both events are delivered synchronously before
    // the function returns.
    QMimeData mime;
    mime.setUrls(urls);
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    // A drop is preceded by a drag enter in real use, and a widget may prepare for the drop there.
    // Its answer is not looked at.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // Drop events start out ignored, so this is true only if a handler accepted the drop.
    return drop.isAccepted();
}

// A Color section stand-in: a tall column and, while a palette edit is open,
// the palette editor box at its end.
QWidget* fakeColorSection(Store& store, QWidget* parent) {
    // Owned by its parent, as is everything inside it.
    auto* section = new QWidget(parent);
    auto* column = new QVBoxLayout(section);
    auto* swatches = new QWidget(section);
    // Tall enough to push the palette box well down the column, so that showing it requires
    // scrolling.
    swatches->setFixedHeight(900);
    auto* box = new QWidget(section);
    box->setObjectName(QStringLiteral("paletteEditor"));
    box->setFixedHeight(120);
    // Covers a section built while an edit is already open; the connection below handles later
    // changes.
    box->setVisible(store.draftStops().has_value());
    column->addWidget(swatches);
    column->addWidget(box);
    // The box is the connection's context object, so the connection ends with it and the lambda
    // cannot touch a deleted widget.
    QObject::connect(&store, &Store::draftStopsChanged, box,
                     [&store, box] { box->setVisible(store.draftStops().has_value()); });
    return section;
}

}  // namespace

TEST(EditorTabs, TitlesAreTheRawValuesAndStoredIndicesAreClamped) {
    // The order must match Editor::allTabs, since the index is what the state stores.
    const QStringList titles{"Shape", "Color", "Dither", "Presets"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Editor::title(Editor::allTabs[size_t(i)]), titles[i]);
        EXPECT_EQ(Editor::tabFromTitle(titles[i]), Editor::allTabs[size_t(i)]);
        EXPECT_EQ(Editor::indexOf(Editor::allTabs[size_t(i)]), i);
    }
    for (const QString& other : {QStringLiteral("shape"), QStringLiteral(""), QStringLiteral("Colour")})
        EXPECT_FALSE(Editor::tabFromTitle(other).has_value()) << other.toStdString();

    // Indices below the range go to the first tab and those above it to the last, so 7 shows
    // Presets just as 3 does.
    const struct {
        int stored;
        Tab shown;
    } cases[] = {{INT_MIN, Tab::shape}, {-1, Tab::shape}, {0, Tab::shape}, {1, Tab::color},
                 {2, Tab::dither},      {3, Tab::presets}, {4, Tab::presets}, {7, Tab::presets}};
    for (const auto& c : cases)
        EXPECT_EQ(Editor::tabAt(c.stored), c.shown) << c.stored;
}

TEST(EditorTabs, ScrollAnchorNamesTheSelectedItemOfEachTab) {
    Look look;
    look.pattern = Pattern::image;
    look.palette = 41;
    look.dither = Dither::benday;
    // Differs from the other look in its custom colours alone, so the second Color row shows that
    // they take priority over palette 41.
    Look custom = look;
    custom.custom = std::vector<Rgb>{0x112233, 0x445566};
    const struct {
        Tab tab;
        Look look;
        QString anchor;
    } cases[] = {
        {Tab::shape, look, "shape-7"},    {Tab::color, look, "palette-41"}, {Tab::color, custom, ""},
        {Tab::dither, look, "dither-9"}, {Tab::presets, look, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Editor::scrollAnchor(c.tab, c.look), c.anchor) << Editor::title(c.tab).toStdString();
}

TEST(EditorScreen, PreviewHasTheFirstScreensAspectRatio) {
    // The 16:10 screen gives the same 1.6 as the fallback, so the 1920 by 1080 row is the one that
    // proves the screen is really read. A height of zero must not be divided by.
    const struct {
        const char* name;
        std::vector<ScreenInfo> screens;
        double ratio;
    } cases[] = {
        {"no screen", {}, 1.6},
        {"a screen without height", {{QRect(0, 0, 1440, 0), 1, "A"}}, 1.6},
        {"16:10", {{QRect(0, 0, 1440, 900), 2, "A"}}, 1.6},
        {"16:9, the first one counts", {{QRect(0, 0, 1920, 1080), 1, "A"}, {QRect(1920, 0, 1000, 1000), 1, "B"}},
         1920.0 / 1080},
    };
    for (const auto& c : cases) {
        // Made anew for each row, so one row's screens do not carry over into the next.
        Screens::Override screens(c.screens);
        EXPECT_NEAR(Editor::screenAspectRatio(), c.ratio, 1e-9) << c.name;
    }
}

TEST_F(EditorFixture, AStoredTabOutsideTheRangeShowsTheNearestTab) {
    // Set before opening, so this covers the index an editor starts with; the -1 further down
    // covers a change under an editor already on screen.
    state.setEditorTab(7);
    open();
    EXPECT_EQ(editor->currentTab(), Tab::presets);
    ASSERT_TRUE(editor->section(Tab::presets));
    EXPECT_TRUE(editor->section(Tab::presets)->isVisible());
    EXPECT_FALSE(editor->section(Tab::shape));  // built only when first shown
    EXPECT_EQ(editor->tabBar()->selected(), 3);

    state.setEditorTab(-1);
    settle();
    EXPECT_EQ(editor->currentTab(), Tab::shape);
    EXPECT_TRUE(editor->section(Tab::shape)->isVisible());
    EXPECT_FALSE(editor->section(Tab::presets)->isVisible());
}

TEST_F(EditorFixture, TabBarWritesTheStateOnlyOnARealChangeAndItsHighlightFollows) {
    open();
    SegmentedBar* bar = editor->tabBar();
    // Created after open(), so nothing written during construction is counted.
    QSignalSpy written(&state, &EdgeState::editorTabChanged);
    // The first tab is already selected, so clicking it must not write the state.
    click(bar->segment(0));
    EXPECT_EQ(written.count(), 0);

    click(bar->segment(2));
    EXPECT_EQ(written.count(), 1);
    EXPECT_EQ(state.editorTab(), 2);
    EXPECT_EQ(editor->currentTab(), Tab::dither);
    // Read straight after the click with no time advanced, so the highlight has to be at its
    // target already.
    EXPECT_EQ(bar->highlightRect(), bar->segmentRect(2));
    EXPECT_DOUBLE_EQ(bar->coverage(2), 1);
    EXPECT_DOUBLE_EQ(bar->coverage(0), 0);
    for (int i = 0; i < 4; ++i) {
        QAccessibleInterface* tab = accessibleOf(bar->segment(i));
        EXPECT_EQ(tab->role(), QAccessible::PageTab);
        EXPECT_EQ(tab->text(QAccessible::Name), Editor::title(Editor::allTabs[size_t(i)]));
        EXPECT_EQ(tab->state().selected, i == 2) << i;
    }
}

TEST_F(EditorFixture, UndoIsOffUntilShuffleMakesHistoryAndShuffleKeepsThePhotoAndTheDesktop) {
    const QString photo = writePhoto(data.path(), QStringLiteral("beach.png"));
    Look start;
    start.pattern = Pattern::image;
    start.imagePath = photo;
    store.setLook(start);
    // Makes the desktop equal to the starting look, so the later comparison can show that
    // shuffling leaves it alone.
    store.applyToDesktop(std::nullopt, false, std::nullopt, false);
    open();
    IconButton* undo = editor->header()->undoButton();
    EXPECT_FALSE(undo->isEnabled());
    // A click on the disabled button must leave the look unchanged.
    click(undo);
    EXPECT_EQ(store.look(), start);

    click(editor->header()->shuffleButton());
    EXPECT_NE(store.look(), start);
    EXPECT_EQ(store.look().imagePath, photo);
    EXPECT_EQ(store.desktop(), start);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(editor->preview()->badge()->text(), QStringLiteral("Draft"));

    // One undo takes back the single shuffle, which empties the history and turns the button off
    // again.
    click(undo);
    EXPECT_EQ(store.look(), start);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(editor->preview()->badge()->text(), QStringLiteral("On desktop"));
}

TEST_F(EditorFixture, BadgeSaysWhetherTheDesktopShowsTheWorkingLookAndItsMotion) {
    open();
    PreviewChip* badge = editor->preview()->badge();
    EXPECT_EQ(badge->text(), QStringLiteral("Draft"));  // no desktop look yet
    EXPECT_EQ(accessibleOf(badge)->text(QAccessible::Name), QStringLiteral("Draft"));

    store.applyToDesktop(std::nullopt, true, std::nullopt, true);
    EXPECT_EQ(badge->text(), QStringLiteral("On desktop"));
    EXPECT_EQ(badge->content().dot, QColor::fromRgbF(0.4f, 1.0f, 0.55f));
    // The look itself is unchanged here. Motion alone makes the working state differ from the
    // desktop, and switching it back restores the match.
    store.setMotion(!store.motion());
    EXPECT_EQ(badge->text(), QStringLiteral("Draft"));
    EXPECT_EQ(badge->content().dot, QColor::fromRgbF(1.0f, 0.75f, 0.3f));
    store.setMotion(!store.motion());
    EXPECT_EQ(badge->text(), QStringLiteral("On desktop"));

    EXPECT_EQ(editor->preview()->caption()->text(), QString::fromUtf8("Flow \u00B7 Bayer 8"));
    Look look = store.look();
    look.pattern = Pattern::neuro;
    look.dither = Dither::ascii;
    store.commitLook(look);
    EXPECT_EQ(editor->preview()->caption()->text(), QString::fromUtf8("Neuro \u00B7 ASCII"));
}

TEST_F(EditorFixture, DropsTakeOnlyTheFirstFileAndOnlyWhenItIsAReadableImage) {
    const QString folder = data.filePath(QStringLiteral("drops"));
    QDir().mkpath(folder);
    const QString first = writePhoto(folder, QStringLiteral("first.png"));
    const QString second = writePhoto(folder, QStringLiteral("second.jpg"));
    // Named like a picture but filled with text, so a check of the suffix alone would let it
    // through.
    const QString text = QDir(folder).filePath(QStringLiteral("notes.png"));
    {
        // The braces close the file, which writes its buffered bytes to disk before anyone reads
        // it.
        QFile file(text);
        file.open(QIODevice::WriteOnly);
        file.write("not a picture at all\n");
    }
    // At three bytes per pixel, 100000 by 100000 would take about 30 GB, so it must be refused
    // from the header without decoding.
    const QString huge = writeHugePngHeader(QDir(folder).filePath(QStringLiteral("huge.png")), 100000, 100000);
    const QString pipe = QDir(folder).filePath(QStringLiteral("pipe.png"));
    // Opening a named pipe for reading blocks until something writes to it. A check that simply
    // opened the file would hang the test here.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString truncated = QDir(folder).filePath(QStringLiteral("truncated.png"));
    {
        QFile whole(second);
        whole.open(QIODevice::ReadOnly);
        QFile part(truncated);
        part.open(QIODevice::WriteOnly);
        // Keeps the first 40 bytes of a valid picture, so the file begins correctly but has no
        // complete image.
        part.write(whole.readAll().left(40));
    }

    open();
    QWidget* preview = editor->preview();
    // In the last row a readable image follows a text file and is still refused: the first file
    // decides and the rest are not searched.
    const struct {
        const char* name;
        QList<QUrl> urls;
    } refused[] = {
        {"nothing", {}},
        {"a web link", {QUrl(QStringLiteral("https://example.com/photo.png"))}},
        {"a folder", {QUrl::fromLocalFile(folder)}},
        {"a text file", {QUrl::fromLocalFile(text)}},
        {"a huge declared size", {QUrl::fromLocalFile(huge)}},
        {"a named pipe", {QUrl::fromLocalFile(pipe)}},
        {"a truncated picture", {QUrl::fromLocalFile(truncated)}},
        {"a missing file", {QUrl::fromLocalFile(QDir(folder).filePath(QStringLiteral("gone.png")))}},
        {"an image after a text file", {QUrl::fromLocalFile(text), QUrl::fromLocalFile(first)}},
    };
    const Look before = store.look();
    for (const auto& c : refused) {
        EXPECT_FALSE(dropOn(preview, c.urls)) << c.name;
        // Runs postponed work before comparing, so an import that was queued despite the refusal
        // would be noticed.
        time.runDue();
        EXPECT_EQ(store.look(), before) << c.name;
    }
    EXPECT_TRUE(alerts.shown.empty());
    // The folder may be missing or empty; either way, no refused file was copied.
    EXPECT_FALSE(QDir(Wallpaper::photosFolder()).exists() &&
                 !QDir(Wallpaper::photosFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

    EXPECT_TRUE(dropOn(preview, {QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)}));
    time.runDue();
    EXPECT_EQ(store.look().pattern, Pattern::image);
    ASSERT_TRUE(store.look().imagePath);
    EXPECT_EQ(QFileInfo(*store.look().imagePath).fileName(), QStringLiteral("first.png"));
    // The look points to the copy in the Photos folder, not to the dropped file, and the whole
    // import counts as one undo step.
    EXPECT_TRUE(store.look().imagePath->startsWith(Wallpaper::photosFolder()));
    EXPECT_EQ(store.history().size(), 1u);

    // An image that cannot be copied in (here no Photos folder can be made)
    // is taken, and the import says why it failed.
    const QString blocked = data.filePath(QStringLiteral("not-a-folder"));
    {
        QFile file(blocked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The data folder is now an ordinary file, so no folder can be created beneath it.
    Wallpaper::setDataFolder(blocked);
    const Look imported = store.look();
    // Accepted all the same: the picture is readable, and the failure to copy it appears later as
    // an alert that leaves the look alone.
    EXPECT_TRUE(dropOn(preview, {QUrl::fromLocalFile(second)}));
    time.runDue();
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown.front().message, QStringLiteral("Could not use that photo"));
    EXPECT_EQ(store.look(), imported);
}

TEST(EditorScrollArea, OffsetToShowIsTheLeastScrolling) {
    // The view covers offset to offset + view, here mostly 50 to 250. An item at 300 to 350 lies
    // below it and needs 350 - 200 = 150; one at 10 to 60 lies above and needs 10. An item taller
    // than the view is aligned by its top, and no value means no scrolling.
    const struct {
        const char* name;
        int top, bottom, offset, view;
        bool alignBottom;
        std::optional<int> expected;
    } cases[] = {
        {"in view", 100, 150, 50, 200, false, std::nullopt},
        {"exactly at the edges", 50, 250, 50, 200, false, std::nullopt},
        {"below", 300, 350, 50, 200, false, 150},
        {"above", 10, 60, 50, 200, false, 10},
        {"taller than the view", 300, 600, 50, 200, false, 300},
        {"bottom aligned", 300, 350, 0, 200, true, 150},
        {"bottom aligned, already there", 300, 350, 150, 200, true, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EditorScrollArea::offsetToShow(c.top, c.bottom, c.offset, c.view, c.alignBottom), c.expected)
            << c.name;
}

TEST_F(EditorFixture, OpeningScrollsNowhereAndTheSelectedItemIsScrolledIntoViewAfter) {
    Look look = store.look();
    look.pattern = Pattern::neuro;  // the last row but one
    store.setLook(look);
    // A short window, so that the selected tile starts out of view.
    open(560);
    EditorScrollArea* area = editor->scrollArea();
    EXPECT_EQ(area->offset(), 0);
    auto* shape = qobject_cast<ShapeSection*>(editor->section(Tab::shape));
    ASSERT_TRUE(shape);
    QWidget* neuro = shape->findChild<QWidget*>(QStringLiteral("shape-35"));
    ASSERT_TRUE(neuro);
    EXPECT_FALSE(fullyInView(neuro));

    // Another tab shows its own item; coming back shows the pattern's.
    auto* dither = section<DitherSection>(Tab::dither);
    // Switching tabs is what triggers the scrolling, unlike opening.
    EXPECT_TRUE(fullyInView(dither->findChild<QWidget*>(QStringLiteral("dither-3"))));
    section<ShapeSection>(Tab::shape);
    EXPECT_GT(area->offset(), 0);
    EXPECT_TRUE(fullyInView(neuro));
    // The least scrolling: the tile sits at the bottom edge.
    EXPECT_EQ(inView(neuro).bottom() + 1, area->viewport()->height());

    // Undo and tile taps move it too.
    area->scrollToTop();
    Look top = store.look();
    top.pattern = Pattern::flow;
    store.commitLook(top);
    store.undo();
    EXPECT_TRUE(fullyInView(neuro));

    // Presets name no item: it starts at its top.
    section<PresetsSection>(Tab::presets);
    EXPECT_EQ(area->offset(), 0);
}

TEST_F(EditorFixture, APaletteEditBeginningScrollsItsBoxBottomIntoViewOneTurnLater) {
    // Set before open(), because a section is built when its tab is first shown. The maker is
    // static and would outlast this test, so it is cleared at the end.
    Editor::setColorSectionMaker(&fakeColorSection);
    state.setEditorTab(Editor::indexOf(Tab::color));
    open();
    EditorScrollArea* area = editor->scrollArea();
    QWidget* box = editor->section(Tab::color)->findChild<QWidget*>(QStringLiteral("paletteEditor"));
    ASSERT_TRUE(box);

    store.setDraftStops(std::vector<Rgb>{0x0B0503, 0x804020, 0xF0E0C0});
    EXPECT_EQ(area->offset(), 0);  // not before the box is laid out
    settle();
    EXPECT_EQ(inView(box).bottom() + 1, area->viewport()->height());

    area->scrollToTop();
    // An edit begins when a draft appears where there was none. Changing an existing draft or
    // cancelling it is no beginning, so the view stays at the top.
    store.setDraftStops(std::vector<Rgb>{0x0B0503, 0x804020});  // still editing
    store.cancelDraftStops();
    settle();
    EXPECT_EQ(area->offset(), 0);
    Editor::setColorSectionMaker({});
}

TEST_F(EditorFixture, PreviewOnAPlainBackdropShowsTheFrameInsideRoundedCorners) {
    if (!Renderer::contextAvailable())
        GTEST_SKIP() << "needs OpenGL 3.3";
    open();
    EditorPreview* preview = editor->preview();
    const QColor backdrop(9, 9, 9);
    // A plain known colour, so the pixels outside the rounded corners can be compared exactly.
    preview->setBackdrop(backdrop);
    PassthroughView& view = preview->preview()->view();
    // The view draws once the look's programs are built on the builder's
    // thread and drawn once here, both at idle turns.
    QDeadlineTimer deadline(30000);
    // Each turn ticks the view and then processes events, so idle work can run, until a frame
    // exists or 30 seconds have passed.
    for (view.tick(); view.frame().isNull() && !deadline.hasExpired(); view.tick())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_FALSE(view.frame().isNull());
    const QImage drawn = view.grab().toImage();
    const QImage frame = view.frame();
    const QPoint centre(drawn.width() / 2, drawn.height() / 2);
    EXPECT_EQ(QColor(drawn.pixel(0, 0)), backdrop);                      // outside the corner
    EXPECT_EQ(QColor(drawn.pixel(drawn.width() - 1, drawn.height() - 1)), backdrop);
    // The frame can have more pixels than the grabbed widget, so the centre is scaled by the ratio
    // of widths: with 300 drawn and 600 in the frame, x = 150 reads x = 300. Multiplying before
    // dividing keeps the ratio exact.
    EXPECT_EQ(drawn.pixel(centre), frame.pixel(centre * frame.width() / drawn.width()));  // the frame itself
}

TEST_F(EditorFixture, TheSectionScrollsByWheelWithoutScrollBars) {
    open(560);
    EditorScrollArea* area = editor->scrollArea();
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    // The bar is hidden but still holds the scroll range, so a maximum above zero proves there is
    // something to scroll.
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    QWidget* viewport = area->viewport();
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    // An angle of -120 is one notch of an ordinary wheel turned towards the user, which scrolls
    // down. The pixel delta stays empty, as with a plain mouse.
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    EXPECT_GT(area->offset(), 0);
}
