/*
 * Checks editing a palette in the colour tab, from opening the editor to saving, cancelling or
 * deleting. An edit works on draft stops held by the store; chips, field and buttons change the
 * draft, and the working look wears it at once as a preview. The saved palettes stay as they were
 * until Save, and Cancel gives the look its former colours back. The tests click the real controls
 * and compare the draft, the look and the saved palettes. Photo panels and deletion alerts are
 * scripted, and their results need the due work to be run.
 */
#include "ColorTabFixture.h"
#include "editor/color/AddSwatchCell.h"
#include "editor/controls/ColorMath.h"
#include "editor/controls/SmallButton.h"
#include "model/PhotoPalette.h"

#include <QImage>
#include <QTemporaryDir>

namespace {

// The stops a new palette starts from, as the tests of adding and saving confirm.
const std::vector<Rgb> fresh{0x0B0503, 0xE0440E, 0xFFF1C9};
const std::vector<Rgb> warm{0x220000, 0xAA3300, 0xFFCC88};
const std::vector<Rgb> cool{0x001122, 0x3366AA, 0x88CCFF, 0xEEFFFF};
const std::vector<Rgb> five{0x102030, 0x304050, 0x506070, 0x708090, 0x90A0B0};

}  // namespace

class PaletteEditorTest : public ColorTabTest {
protected:
    // The assertion needs a void function and on failure returns only from this helper, not from
    // the test that called it.
    void newPalette() {
        click(tab->swatchGrid()->addCell());
        ASSERT_TRUE(editorShown());
    }
    // Gives the selected chip's index, or nothing when no chip is selected, which is a valid
    // state. A second selected chip fails the test.
    std::optional<int> highlightedChip() const {
        std::optional<int> found;
        for (int i = 0; i < strip()->chipCount(); ++i)
            if (strip()->chip(i)->isSelected()) {
                EXPECT_FALSE(found) << "two chips highlighted";
                found = i;
            }
        return found;
    }
    bool offersAdd() const { return strip()->addButton()->isVisible(); }
    bool offersRemove() const { return strip()->removeButton()->isVisible(); }
    // The working look wears the draft.
    void expectPreviewed() {
        EXPECT_EQ(store.look().custom, store.draftStops());
    }
    // A drag in the colour field's square from its centre to `to` (in the
    // square's fractions).
    void dragSquare(std::vector<QPointF> path) {
        // Presses at the first point of the path, moves through the others and releases at the
        // last. Fractions outside 0 to 1 give points beyond the square: 1.5 lies half a width past
        // its right edge.
        const QRectF square = field()->squareRect();
        auto at = [&](QPointF f) {
            return QPoint(int(square.left() + f.x() * square.width()), int(square.top() + f.y() * square.height()));
        };
        QTest::mousePress(field(), Qt::LeftButton, {}, at(path.front()));
        for (size_t i = 1; i < path.size(); ++i) {
            // The move is built by hand so that it carries the held left button, and it goes
            // straight to the field even when the point lies outside it. The preview is checked
            // after each move, not just at the release.
            QMouseEvent move(QEvent::MouseMove, at(path[i]), field()->mapToGlobal(at(path[i])), Qt::NoButton,
                             Qt::LeftButton, {});
            QApplication::sendEvent(field(), &move);
            expectPreviewed();
        }
        QTest::mouseRelease(field(), Qt::LeftButton, {}, at(path.back()));
    }
};

TEST_F(PaletteEditorTest, AddAndRemoveAreOfferedWithinTwoToFiveStops) {
    open();
    newPalette();
    EXPECT_EQ(strip()->chipCount(), 3);
    EXPECT_TRUE(offersAdd());
    EXPECT_TRUE(offersRemove());

    click(strip()->addButton());
    // Add repeats the last stop, so the new chip starts with the colour beside it.
    EXPECT_EQ(store.draftStops(), (std::vector<Rgb>{0x0B0503, 0xE0440E, 0xFFF1C9, 0xFFF1C9}));
    expectPreviewed();
    click(strip()->addButton());
    EXPECT_EQ(strip()->chipCount(), 5);
    EXPECT_FALSE(offersAdd());
    EXPECT_TRUE(offersRemove());

    for (int i = 0; i < 3; ++i)
        click(strip()->removeButton());
    // The first stop is still the selected one, yet it survives: Remove takes stops from the end.
    EXPECT_EQ(store.draftStops(), (std::vector<Rgb>{0x0B0503, 0xE0440E}));
    expectPreviewed();
    EXPECT_EQ(strip()->chipCount(), 2);
    EXPECT_TRUE(offersAdd());
    EXPECT_FALSE(offersRemove());
    // Changes to the draft are previews and must not fill the history.
    EXPECT_TRUE(store.history().empty());

    // The strip is flush left, chips 28 points and 6 apart, then the buttons.
    settle();
    // Each place is 28 + 6 = 34 points on from the one before, so with two chips left the add
    // button stands at 68.
    EXPECT_EQ(strip()->chip(0)->geometry(), QRect(0, 0, 28, 28));
    EXPECT_EQ(strip()->chip(1)->geometry(), QRect(34, 0, 28, 28));
    EXPECT_EQ(strip()->addButton()->geometry(), QRect(68, 0, 28, 28));
}

TEST_F(PaletteEditorTest, TheSelectedStopIsNotClampedButTheFieldEditsTheLastColour) {
    open({five});
    clickPencil(0);
    click(strip()->chip(4));
    EXPECT_EQ(tab->actions().stop(), 4);
    EXPECT_EQ(highlightedChip(), 4);
    EXPECT_EQ(field()->boundValue(), 0x90A0B0u);

    // Removing the last of five stops leaves the selection at 4, where there is no chip any more.
    // Nothing is highlighted, and the field falls back to the last colour left, at index 3.
    click(strip()->removeButton());
    EXPECT_EQ(strip()->chipCount(), 4);
    EXPECT_EQ(highlightedChip(), std::nullopt);
    EXPECT_EQ(field()->boundValue(), 0x708090u);
    EXPECT_EQ(field()->text(), QStringLiteral("708090"));
    field()->adjust(true);
    // The edit must land on the colour the field shows, index 3, and leave its neighbour alone.
    EXPECT_NE(store.draftStops()->at(3), 0x708090u);
    EXPECT_EQ(store.draftStops()->at(2), 0x506070u);
    expectPreviewed();

    // A new edit starts from the first stop.
    store.cancelDraftStops();
    newPalette();
    EXPECT_EQ(tab->actions().stop(), 0);
    EXPECT_EQ(highlightedChip(), 0);
    EXPECT_EQ(field()->text(), QStringLiteral("0B0503"));
}

TEST_F(PaletteEditorTest, ChoosingAStopMovesTheFieldToItsColour) {
    open();
    newPalette();
    click(strip()->chip(1));
    EXPECT_EQ(highlightedChip(), 1);
    EXPECT_EQ(field()->text(), QStringLiteral("E0440E"));
    const ColorMath::Hsb hsb = ColorMath::hsbFromRgb(0xE0440E);
    // Hue and saturation are compared too, since the field keeps them as numbers of its own beside
    // the hex text.
    EXPECT_DOUBLE_EQ(field()->hue(), hsb.hue);
    EXPECT_DOUBLE_EQ(field()->saturation(), hsb.saturation);
    EXPECT_EQ(accessibleOf(strip()->chip(1))->text(QAccessible::Name), QStringLiteral("Colour 2, hex E0440E"));
    EXPECT_TRUE(accessibleOf(strip()->chip(1))->state().selected);
    EXPECT_FALSE(accessibleOf(strip()->chip(0))->state().selected);
    EXPECT_EQ(accessibleOf(strip()->chip(0))->text(QAccessible::Name), QStringLiteral("Colour 1, hex 0B0503"));
}

TEST_F(PaletteEditorTest, DraggingInTheFieldChangesTheStopAndThePreviewAtOnce) {
    open({warm});
    clickPencil(0);
    click(strip()->chip(2));
    const std::optional<std::vector<Rgb>> before = store.look().custom;
    // The last point lies beyond the top right corner, so both fractions are clamped and the
    // colour becomes the pure hue.
    dragSquare({{0.5, 0.5}, {0.9, 0.1}, {1.5, -0.5}});
    // Past the corner: full saturation and brightness of the field's hue.
    EXPECT_EQ(store.draftStops()->at(2), ColorMath::rgbFromHsb(field()->hue(), 1, 1));
    EXPECT_EQ(store.draftStops()->at(0), 0x220000u);
    EXPECT_EQ(strip()->chip(2)->colour(), store.draftStops()->at(2));
    expectPreviewed();
    EXPECT_NE(store.look().custom, before);
    EXPECT_TRUE(store.history().empty());
    // The saved palette keeps its old colours while its draft changes.
    EXPECT_EQ(store.customPalettes(), (std::vector<std::vector<Rgb>>{warm}));
}

TEST_F(PaletteEditorTest, CancelAndLeavingPutTheLooksColoursBackExactly) {
    struct Case {
        const char* name;
        std::optional<std::vector<Rgb>> custom;
        bool byCancelButton;
    } const cases[] = {
        {"Cancel, no custom colours", std::nullopt, true},
        {"Cancel, custom colours", cool, true},
        {"leaving the editor, custom colours", std::vector<Rgb>{0xFF123456, 0x00ABCDEF}, false},
    };
    for (const Case& c : cases) {
        open({warm, cool});
        setLook([&](Look& look) { look.custom = c.custom; });
        const Look before = store.look();
        clickPencil(0);
        click(strip()->addButton());
        dragSquare({{0.2, 0.2}, {0.6, 0.7}});
        // Makes sure the edit really changed the look; otherwise the comparison after cancelling
        // would pass without proving anything.
        ASSERT_NE(store.look(), before) << c.name;
        if (c.byCancelButton)
            click(box()->cancelButton());
        else
            store.cancelDraftStops();  // what the panel does when it leaves the editor
        EXPECT_EQ(store.look(), before) << c.name;
        EXPECT_EQ(store.customPalettes(), (std::vector<std::vector<Rgb>>{warm, cool})) << c.name;
        EXPECT_FALSE(editorShown()) << c.name;
    }
}

TEST_F(PaletteEditorTest, SaveOverwritesTheEditedPaletteOrAppendsANewOne) {
    open({warm, cool, five});
    clickPencil(2);
    click(strip()->removeButton());
    click(box()->saveButton());
    // Remove took the last stop, so Save must put the first four colours back in the same place,
    // index 2.
    const std::vector<Rgb> four(five.begin(), five.end() - 1);
    EXPECT_EQ(store.customPalettes(), (std::vector<std::vector<Rgb>>{warm, cool, four}));
    EXPECT_EQ(store.look().custom, four);
    EXPECT_FALSE(store.draftStops().has_value());
    EXPECT_FALSE(store.draftStopsIndex().has_value());
    EXPECT_FALSE(editorShown());
    EXPECT_TRUE(mine(2)->isSelected());

    newPalette();
    click(box()->saveButton());
    ASSERT_EQ(store.customPalettes().size(), 4u);
    EXPECT_EQ(store.customPalettes()[3], fresh);
    ASSERT_EQ(tab->swatchGrid()->userCount(), 4);
    // The name counts from one: the palette at index 3 is the fourth.
    EXPECT_EQ(mine(3)->palette().name, QStringLiteral("Mine 4"));
    EXPECT_TRUE(mine(3)->isSelected());
    // A second Defaults reads the same path, so this checks what was stored and not just what the
    // store holds in memory.
    EXPECT_EQ(Defaults(defaults.path()).dataValue(QStringLiteral("customPalettes")),
              LookCoding::encodePalettes(store.customPalettes()));
    EXPECT_TRUE(store.history().empty());

    // An index that no longer names a palette: Save appends.
    clickPencil(3);
    // The draft still points at index 3 while the list shrinks to one palette. Save must neither
    // write past the end nor lose the draft, so it adds the draft behind `warm`.
    store.setCustomPalettes({warm});
    click(box()->saveButton());
    EXPECT_EQ(store.customPalettes(), (std::vector<std::vector<Rgb>>{warm, fresh}));
}

TEST_F(PaletteEditorTest, FromPhotoReplacesTheStopsWithThePhotosColours) {
    QTemporaryDir folder;
    QImage picture(40, 40, QImage::Format_RGB32);
    // A smooth gradient offers many different colours; the largest channel value is 39 * 6 = 234,
    // so none overflows a byte.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            picture.setPixel(x, y, qRgb(x * 6, y * 6, (x + y) * 3));
    const QString photo = folder.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(picture.save(photo));
    const QString broken = folder.filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    // The name says PNG but the bytes are no image, so opening succeeds at the panel and fails at
    // reading the colours.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("no picture") > 0);
    file.close();

    open();
    newPalette();
    click(strip()->chip(2));
    struct Case {
        const char* name;
        std::optional<QString> answer;
        std::function<void()> beforeTheAnswer;
        bool replaced;
    } const cases[] = {
        {"the panel cancelled", std::nullopt, {}, false},
        {"a file that gives no colours", broken, {}, false},
        {"the edit ended before the panel answered", photo, [&] { store.cancelDraftStops(); }, false},
        {"a photo", photo, {}, true},
    };
    for (const Case& c : cases) {
        // The case before may have ended the edit, so a new one is opened with the same chip
        // selected.
        if (!store.draftStops()) {
            newPalette();
            click(strip()->chip(2));
        }
        const std::optional<std::vector<Rgb>> draft = store.draftStops();
        const std::optional<std::vector<Rgb>> custom = store.look().custom;
        panels.answer = c.answer;
        click(box()->photoButton());
        // The click only opens the panel; its answer arrives with the due work. That gap lets a
        // case end the edit before the answer comes.
        EXPECT_EQ(store.draftStops(), draft) << c.name << " (not before the next turn)";
        if (c.beforeTheAnswer)
            c.beforeTheAnswer();
        time.runDue();
        if (c.replaced) {
            EXPECT_EQ(store.draftStops(), extractPalette(photo, 5)) << c.name;
            EXPECT_EQ(strip()->chipCount(), 5) << c.name;
            expectPreviewed();
        } else if (store.draftStops()) {
            EXPECT_EQ(store.draftStops(), draft) << c.name;
            EXPECT_EQ(store.look().custom, custom) << c.name;
        } else {
            // An answer that comes after the edit has ended must not open the editor again.
            EXPECT_FALSE(editorShown()) << c.name;
        }
    }
    EXPECT_EQ(panels.opened, 4);
    EXPECT_EQ(tab->actions().stop(), 2);  // the selected stop stays
}

// --- palettes written by hand into the settings file ---------------------------

TEST_F(PaletteEditorTest, HandWrittenPalettesOfAnyLengthAreShownAndEdited) {
    // Greys from 0x000000 to 7 * 0x202020 = 0xE0E0E0, so each chip can be told from the others by
    // its colour.
    std::vector<Rgb> eight;
    for (Rgb i = 0; i < 8; ++i)
        eight.push_back(i * 0x202020);
    open({{}, {0x3366CC}, eight});
    EXPECT_EQ(mine(0)->palette().hex, std::vector<Rgb>{});
    click(mine(0)->stripes());
    // An empty list is not the same as no custom colours: the look holds a list with nothing in
    // it.
    EXPECT_EQ(store.look().custom, std::vector<Rgb>{});

    // No colour: nothing to edit until one is added.
    clickPencil(0);
    EXPECT_EQ(strip()->chipCount(), 0);
    EXPECT_FALSE(field()->isVisible());
    EXPECT_TRUE(offersAdd());
    EXPECT_FALSE(offersRemove());
    click(strip()->addButton());
    // With no last stop to repeat, Add starts with white.
    EXPECT_EQ(store.draftStops(), std::vector<Rgb>{0xFFFFFF});
    EXPECT_TRUE(field()->isVisible());
    EXPECT_EQ(field()->text(), QStringLiteral("FFFFFF"));

    // One colour: the field edits it.
    clickPencil(1);
    EXPECT_EQ(strip()->chipCount(), 1);
    ASSERT_TRUE(field()->isVisible());
    EXPECT_EQ(field()->text(), QStringLiteral("3366CC"));
    field()->adjust(true);
    EXPECT_EQ(store.draftStops()->size(), 1u);
    EXPECT_NE(store.draftStops()->front(), 0x3366CCu);
    expectPreviewed();

    // Eight colours: every chip within the strip, Remove offered, Add not.
    clickPencil(2);
    settle();
    EXPECT_EQ(strip()->chipCount(), 8);
    EXPECT_FALSE(offersAdd());
    EXPECT_TRUE(offersRemove());
    // QRect::right() is the last pixel inside the rectangle, so the limit is the width less one.
    // It also means that chips whose x is greater than the previous right() do not overlap.
    EXPECT_LE(strip()->removeButton()->geometry().right(), strip()->width() - 1);
    for (int i = 1; i < 8; ++i)
        EXPECT_GT(strip()->chip(i)->x(), strip()->chip(i - 1)->geometry().right()) << i;
    click(strip()->chip(7));
    EXPECT_EQ(field()->text(), QStringLiteral("E0E0E0"));
    click(strip()->removeButton());
    // Remove takes one stop at a time, even above five; the palette is not cut down to the usual
    // limit.
    EXPECT_EQ(store.draftStops()->size(), 7u);
}

TEST_F(PaletteEditorTest, ColoursWithHighBitsShowTheirLowBits) {
    open({{0xFF123456, 0x01ABCDEF}});
    clickPencil(0);
    const QImage drawn = drawnOnDark(*strip()->chip(1));
    EXPECT_EQ(drawn.pixel(14, 14), qRgb(0xAB, 0xCD, 0xEF));
    EXPECT_EQ(accessibleOf(strip()->chip(0))->text(QAccessible::Name), QStringLiteral("Colour 1, hex 123456"));
    EXPECT_EQ(field()->text(), QStringLiteral("123456"));
    const QImage swatch = drawnOnDark(*mine(0));
    // The swatch shares its width between two colours, so a quarter of the way across is the
    // middle of the first stripe.
    EXPECT_EQ(swatch.pixel(mine(0)->width() / 4, 11), qRgb(0x12, 0x34, 0x56));
}

TEST_F(PaletteEditorTest, DeletingThePaletteBeingEditedClosesTheEditor) {
    open({warm, cool});
    clickPencil(1);
    click(strip()->addButton());
    const Look previewed = store.look();
    // The answer to the alert has to be queued before the trash is clicked; the deletion is
    // complete once the due work has run.
    alerts.answers.push_back({});
    clickTrash(1);
    time.runDue();
    EXPECT_EQ(store.customPalettes(), (std::vector<std::vector<Rgb>>{warm}));
    EXPECT_FALSE(editorShown());
    // Unlike Cancel, deleting leaves the look wearing the previewed colours, including the added
    // stop.
    EXPECT_EQ(store.look(), previewed);
    // A later edit opens the editor again, from the first stop.
    clickPencil(0);
    EXPECT_TRUE(editorShown());
    EXPECT_EQ(highlightedChip(), 0);
}
