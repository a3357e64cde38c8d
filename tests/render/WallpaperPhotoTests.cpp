/*
 * Tests how photos and exported pictures move through Wallpaper, with the file panels, alerts,
 * clock and data folder replaced by test objects. An export asks a panel for a target, writes the
 * file off the main thread and reports failure as an alert, so tests call finishExports before
 * looking at the outcome. An import copies a photo into a new folder under photosFolder, points
 * the store's look at the copy and prunes folders that nothing refers to. The replacements are
 * shared by the whole process, so the fixture puts them in place before each test and takes them
 * out again afterwards.
 */
#include "RenderTestSupport.h"
#include "support/ScriptedPanels.h"
#include "platform/Alerts.h"
#include "platform/AppPresence.h"
#include "platform/FilePanels.h"
#include "platform/VirtualTime.h"
#include "model/PhotoPalette.h"
#include "render/Wallpaper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sys/stat.h>

namespace {

// Answers at once with the first button, so a test never waits on a modal alert, and keeps each
// alert so its wording can be checked.
class RecordingAlerts final : public AlertPresenter {
public:
    int present(const Alert& alert) override {
        shown.push_back(alert);
        return AlertResponse::firstButton;
    }
    std::vector<Alert> shown;
};

class WallpaperPhotoTest : public RenderTest {
protected:
    // GoogleTest still calls TearDown when this returns early, so TearDown has to cope with
    // replacements that were never installed. Resetting an empty timeScope, for instance, does
    // nothing.
    void SetUp() override {
        RenderTest::SetUp();
        if (HasFatalFailure()) return;
        timeScope = std::make_unique<VirtualTime::Scope>(time);
        Wallpaper::setDataFolder(data.path());
        FilePanels::setShared(&panels);
        AlertPresenter::setShared(&alerts);
        AppPresence::shared().setPolicy(AppPresence::Policy::accessory);
        // Both hooks write to the same events list, which lets a test check their order as well as
        // the fact that they ran. They capture this, so they must be cleared before the fixture is
        // destroyed.
        Wallpaper::panelHooks().orderPanelOut = [this] { events.push_back(QStringLiteral("out")); };
        Wallpaper::panelHooks().restoreAfterModal = [this](bool wasRegular) {
            events.push_back(wasRegular ? QStringLiteral("restore regular") : QStringLiteral("restore accessory"));
        };
    }
    void TearDown() override {
        // Running exports are waited for first, while the hooks, alerts, data folder and virtual
        // clock they might still use are in place. After that the replacements are undone roughly
        // in reverse order of SetUp.
        Wallpaper::waitForExports();
        Wallpaper::panelHooks() = {};
        AppPresence::shared().setPolicy(AppPresence::Policy::accessory);
        AlertPresenter::setShared(nullptr);
        FilePanels::setShared(nullptr);
        Wallpaper::setDataFolder(QString());
        timeScope.reset();
        RenderTest::TearDown();
    }

    // Waiting covers the work done off the main thread, but a failure is reported back on the main
    // thread. The two event calls deliver that report, so alerts.shown is complete only after all
    // three steps.
    void finishExports() {
        Wallpaper::waitForExports();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // QDir::System also lists FIFOs and dangling links, which a plain listing would miss, so
    // leftovers of those kinds count too. A photos folder that does not exist gives an empty list,
    // the same as an empty folder.
    QStringList photoEntries() const {
        return QDir(Wallpaper::photosFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    }

    // The picture is written to outside, not to the data folder, so photoEntries counts only what
    // an import put there.
    QString photo(const QString& name) const { return writeImageFile(outside, name, 24, 16); }

    // Declared before timeScope because the scope is built on this clock: members are destroyed in
    // reverse order, so the clock outlives the scope.
    VirtualTime time;
    std::unique_ptr<VirtualTime::Scope> timeScope;
    QTemporaryDir data;
    QTemporaryDir outside;
    ScriptedPanels panels;
    RecordingAlerts alerts;
    QStringList events;
};

}  // namespace

TEST(WallpaperExportName, NamesThePatternAndSize) {
    EXPECT_EQ(Wallpaper::exportFileName(Look{}, 6016, 3384), QStringLiteral("Tobrenvalt Flow 6016x3384.png"));
    EXPECT_EQ(Wallpaper::exportFileName(Look{}, 3024, 1964), QStringLiteral("Tobrenvalt Flow 3024x1964.png"));
    Look look;
    look.pattern = Pattern::neuro;
    EXPECT_EQ(Wallpaper::exportFileName(look, 2048, 2048), QStringLiteral("Tobrenvalt Neuro 2048x2048.png"));
}

TEST_F(WallpaperPhotoTest, ExportWritesTheWorkingLookAtTheChosenSize) {
    Renderer::phases()[int(Renderer::Source::editor)] = 3.5;
    const QString target = outside.filePath(QStringLiteral("picture.png"));
    panels.answer = target;
    Wallpaper::exportLook(96, 60);
    EXPECT_EQ(panels.suggested, QStringList{QStringLiteral("Tobrenvalt Flow 96x60.png")});
    // The panel records the policy in force while it is open. The app turns regular for that time
    // and is back to accessory when exportLook returns, before the write is waited for.
    EXPECT_EQ(panels.policyWhileOpen, AppPresence::Policy::regular);
    EXPECT_EQ(AppPresence::shared().policy(), AppPresence::Policy::accessory);
    // The hook's argument tells what the policy was before the export. It was accessory here, so
    // wasRegular is false.
    EXPECT_EQ(events, (QStringList{QStringLiteral("out"), QStringLiteral("restore accessory")}));
    finishExports();
    EXPECT_TRUE(alerts.shown.empty());
    const QImage written(target);
    ASSERT_EQ(written.size(), QSize(96, 60));
    const QImage expected = Renderer::renderImages({store->look()}, 96, 60, 0, true, std::nullopt, 1512, 1).front();
    // QImage equality also compares the pixel format, and a loaded PNG may come back in another
    // one, so it is converted to RGB32 first.
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), expected);
}

// With panels.answer left unset the panel acts as cancelled, which must count as neither a failure
// nor a save.
TEST_F(WallpaperPhotoTest, CancellingTheExportWritesNothing) {
    Wallpaper::exportLook(96, 60);
    finishExports();
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files).size(), 0);
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_EQ(AppPresence::shared().policy(), AppPresence::Policy::accessory);
}

TEST_F(WallpaperPhotoTest, ExportingWhileRegularStaysRegular) {
    AppPresence::shared().setPolicy(AppPresence::Policy::regular);
    Wallpaper::exportLook(64, 64);
    EXPECT_EQ(AppPresence::shared().policy(), AppPresence::Policy::regular);
    // No answer is set here either, so this also shows that the restore hook runs after a
    // cancelled panel.
    EXPECT_EQ(events.last(), QStringLiteral("restore regular"));
}

TEST_F(WallpaperPhotoTest, AnExportThatCannotBeRenderedAlertsAndWritesNothing) {
    const QString target = outside.filePath(QStringLiteral("huge.png"));
    panels.answer = target;
    // One pixel past the renderer's limit, and only in width, so the other side stays small. If
    // the limit were 16384, the side would be 16385 and the alert would speak of a 16385x8 image.
    const int side = Renderer::maxTargetSide() + 1;
    Wallpaper::exportLook(side, 8);
    finishExports();
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].message, QStringLiteral("Could not save that PNG"));
    EXPECT_EQ(alerts.shown[0].informative,
              QStringLiteral("The %1x8 image could not be rendered. Try a smaller size.").arg(side));
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(WallpaperPhotoTest, AnExportThatCannotBeWrittenAlertsAndLeavesNoFile) {
    // The target's parent is a regular file, so creating the picture fails even for a user whom
    // permissions would not stop.
    const QString notAFolder = outside.filePath(QStringLiteral("file"));
    QFile(notAFolder).open(QIODevice::WriteOnly);
    panels.answer = notAFolder + QStringLiteral("/picture.png");
    Wallpaper::exportLook(32, 32);
    EXPECT_TRUE(alerts.shown.empty());  // the write runs off the main thread
    finishExports();
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].message, QStringLiteral("Could not save that PNG"));
    EXPECT_TRUE(alerts.shown[0].informative.contains(QStringLiteral("picture.png")));
    // Hidden entries are listed as well, so a temporary file with a leading dot would be noticed
    // if the failed write left one behind.
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("file")});
}

TEST_F(WallpaperPhotoTest, ImportingCopiesThePhotoAndMakesItThePatternImage) {
    const QString source = photo(QStringLiteral("beach.png"));
    Look before = store->look();
    Wallpaper::importPhoto(QUrl::fromLocalFile(source));
    const QStringList entries = photoEntries();
    ASSERT_EQ(entries.size(), 1);
    // Each import gets a folder named by a UUID, and the photo keeps its own file name inside it.
    // Two photos with the same name therefore cannot collide. fromString gives a null UUID for
    // text that is not one.
    EXPECT_FALSE(QUuid::fromString(entries[0]).isNull()) << entries[0].toStdString();
    const QString copy = Wallpaper::photosFolder() + QLatin1Char('/') + entries[0] + QStringLiteral("/beach.png");
    EXPECT_EQ(store->look().pattern, Pattern::image);
    EXPECT_EQ(store->look().imagePath, std::optional<QString>(copy));
    // Built from the old look with just two fields changed, so the comparison fails if the import
    // touches any other setting.
    Look expected = before;
    expected.pattern = Pattern::image;
    expected.imagePath = copy;
    EXPECT_EQ(store->look(), expected);
    // The look from before the import is the newest history entry, so the import can be undone.
    EXPECT_EQ(store->history().back(), before);
    QFile original(source), copied(copy);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly) && copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), copied.readAll());
}

// The same source is imported three times, and each import makes a folder of its own. The count
// goes from 1 to 2, because history still names the first, and then back to 1 once nothing names
// the first two.
TEST_F(WallpaperPhotoTest, ASecondImportPrunesTheFirstUnlessSomethingStillRefersToIt) {
    const QString source = photo(QStringLiteral("same.png"));
    // The replaced look goes onto the undo history, which keeps the first
    // import alive through the second.
    Wallpaper::importPhoto(QUrl::fromLocalFile(source));
    const QString first = *store->look().imagePath;
    Wallpaper::importPhoto(QUrl::fromLocalFile(source));
    EXPECT_EQ(photoEntries().size(), 2);
    EXPECT_TRUE(QFileInfo::exists(first));

    // With no look, history entry or preset left on them, the next import
    // drops both earlier folders.
    store->setLook(Look{});
    // Cleared after the look is replaced, so no entry from either earlier import remains to keep a
    // folder alive.
    store->setHistory({});
    Wallpaper::importPhoto(QUrl::fromLocalFile(source));
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_EQ(photoEntries().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(*store->look().imagePath));
}

TEST_F(WallpaperPhotoTest, PruningKeepsWhatLooksReferToAndNeverFollowsLinks) {
    const QString photos = Wallpaper::photosFolder();
    ASSERT_TRUE(QDir().mkpath(photos + QStringLiteral("/kept-by-preset")));
    ASSERT_TRUE(QDir().mkpath(photos + QStringLiteral("/unused")));
    // The temporary QFile closes at the end of the statement, leaving an empty file. Pruning goes
    // by paths, so the content does not matter.
    QFile(photos + QStringLiteral("/kept-by-preset/a.png")).open(QIODevice::WriteOnly);
    QFile(photos + QStringLiteral("/loose.png")).open(QIODevice::WriteOnly);
    QFile(photos + QStringLiteral("/exact.png")).open(QIODevice::WriteOnly);
    QFile(photos + QStringLiteral("/kept-by-preset-2")).open(QIODevice::WriteOnly);  // a prefix without "/"

    // Links out of the folder: the links go, what they point at stays.
    QTemporaryDir elsewhere;
    const QString precious = elsewhere.filePath(QStringLiteral("precious.png"));
    QFile(precious).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(elsewhere.path(), photos + QStringLiteral("/linked-folder")));
    // This link sits inside a folder that is itself removed, so the recursive removal has to
    // delete the link without descending into it.
    ASSERT_TRUE(QFile::link(elsewhere.path(), photos + QStringLiteral("/unused/inner-link")));

    Preset preset;
    preset.look.pattern = Pattern::image;
    preset.look.imagePath = photos + QStringLiteral("/kept-by-preset/a.png");
    store->setPresets({preset});
    Look exact;
    // Its pattern is not image, yet the path still protects the file: a look's imagePath counts
    // whichever pattern is selected.
    exact.imagePath = photos + QStringLiteral("//exact.png");  // the same path, written another way
    store->setDesktopHistory({exact});

    Wallpaper::prunePhotos(store->referencedImagePaths());
    QStringList left = photoEntries();
    // Sorted so the comparison does not depend on the order in which the directory is listed.
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral("exact.png"), QStringLiteral("kept-by-preset")}));
    EXPECT_TRUE(QFileInfo::exists(precious));
}

TEST_F(WallpaperPhotoTest, ImportsThatCannotBeUsedAlertAndChangeNothing) {
    const Look before = store->look();
    struct Case {
        const char* what;
        QString path;
    };
    QDir(outside.path()).mkdir(QStringLiteral("a folder"));
    // Readable, but no picture: a private file must not become a "photo".
    const QString text = outside.filePath(QStringLiteral("shadow"));
    QFile textFile(text);
    ASSERT_TRUE(textFile.open(QIODevice::WriteOnly));
    textFile.write("root:$6$secret:19000:0:99999:7:::\n");
    textFile.close();
    // Opening a FIFO for reading blocks until a writer appears, so an import that simply opened it
    // would hang the test.
    const QString fifo = outside.filePath(QStringLiteral("pipe.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The link has a picture's name but leads to a device that never reaches an end, so copying it
    // would not finish.
    const QString device = outside.filePath(QStringLiteral("zero.png"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    const QString truncated = outside.filePath(QStringLiteral("cut.png"));
    {
        QFile whole(photo(QStringLiteral("whole.png")));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        // A PNG starts with an 8-byte signature and a 25-byte IHDR chunk, 33 bytes together, so 40
        // bytes stop inside the next chunk. The inner block closes the file, which flushes those
        // bytes before the import reads them.
        QFile cut(truncated);
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        cut.write(whole.read(40));  // the header and nothing of the pixels
    }
    for (const Case& c : {Case{"a folder", outside.filePath(QStringLiteral("a folder"))},
                          Case{"a missing file", outside.filePath(QStringLiteral("gone.png"))},
                          Case{"a file that is not a picture", text}, Case{"a FIFO", fifo},
                          Case{"a link to a device", device}, Case{"a picture cut short", truncated}}) {
        // Cleared for each case, so the count of one below belongs to this case alone.
        alerts.shown.clear();
        Wallpaper::importPhoto(QUrl::fromLocalFile(c.path));
        ASSERT_EQ(alerts.shown.size(), 1u) << c.what;
        EXPECT_EQ(alerts.shown[0].message, QStringLiteral("Could not use that photo")) << c.what;
        EXPECT_FALSE(alerts.shown[0].informative.isEmpty());
        EXPECT_TRUE(photoEntries().isEmpty()) << c.what;
        EXPECT_EQ(store->look(), before);
    }

    // Photos cannot be made: the data folder is a file.
    QDir(data.path()).removeRecursively();
    QFile(data.path()).open(QIODevice::WriteOnly);
    alerts.shown.clear();
    Wallpaper::importPhoto(QUrl::fromLocalFile(photo(QStringLiteral("ok.png"))));
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(store->look(), before);
    // The temporary directory's own cleanup removes a folder, not a plain file at that path, so
    // the file is deleted here.
    QFile::remove(data.path());
}

TEST_F(WallpaperPhotoTest, TheCopyTakesThePhotosFolderPermissionsNotTheSources) {
    const QString photos = Wallpaper::photosFolder();
    ASSERT_TRUE(QDir().mkpath(photos));
    ASSERT_TRUE(QFile::setPermissions(photos, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString source = photo(QStringLiteral("shared.png"));
    // The source is 0744 and the photos folder 0700. The copy is expected to be 0600 and its
    // folder 0700, so neither the read bits for others nor the execute bit carry over.
    ASSERT_TRUE(QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                  QFile::ExeOwner | QFile::ReadOther));
    Wallpaper::importPhoto(QUrl::fromLocalFile(source));
    ASSERT_TRUE(alerts.shown.empty());
    const QString copy = *store->look().imagePath;
    const auto mode = [](const QString& path) {
        // Qt also reports what the current user may do, in separate User bits. They are masked out
        // so only the owner, group and other bits are compared.
        return QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    };
    EXPECT_EQ(mode(copy), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(mode(QFileInfo(copy).absolutePath()), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(WallpaperPhotoTest, ALinkThatIsNotAFileDoesNothing) {
    const Look before = store->look();
    Wallpaper::importPhoto(QUrl(QStringLiteral("https://example.org/photo.png")));
    EXPECT_TRUE(alerts.shown.empty());
    // The URL is turned down before anything is created, so even the photos folder is absent.
    EXPECT_FALSE(QFileInfo::exists(Wallpaper::photosFolder()));
    EXPECT_EQ(store->look(), before);
}

TEST_F(WallpaperPhotoTest, ChoosePhotoOpensItsPanelOnTheNextTurn) {
    panels.answer = photo(QStringLiteral("chosen.png"));
    Wallpaper::choosePhoto();
    EXPECT_EQ(panels.opened, 0);
    // The panel is queued on the virtual clock and opens only when due work is run, not inside
    // choosePhoto.
    time.runDue();
    EXPECT_EQ(panels.opened, 1);
    EXPECT_EQ(panels.policyWhileOpen, AppPresence::Policy::regular);
    EXPECT_EQ(AppPresence::shared().policy(), AppPresence::Policy::accessory);
    EXPECT_EQ(store->look().pattern, Pattern::image);
    EXPECT_TRUE(store->look().imagePath->endsWith(QStringLiteral("/chosen.png")));
}

TEST_F(WallpaperPhotoTest, PhotoColoursComeFromThePickedFile) {
    std::vector<std::vector<Rgb>> received;
    auto collect = [&](std::vector<Rgb> colours) { received.push_back(std::move(colours)); };

    // The three picks separate the outcomes: a cancelled panel makes no call, an unreadable file
    // makes a call with an empty list, and a picture makes a call with its colours. A caller can
    // thus tell cancelling from failure.
    Wallpaper::pickPhotoColours(collect);  // cancelled: no completion
    time.runDue();
    EXPECT_TRUE(received.empty());

    const QString unreadable = outside.filePath(QStringLiteral("broken.png"));
    QFile broken(unreadable);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    panels.answer = unreadable;
    Wallpaper::pickPhotoColours(collect);
    time.runDue();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0].empty());

    panels.answer = writeImageFile(outside, QStringLiteral("two.png"), 64, 64, qRgb(200, 30, 30));
    Wallpaper::pickPhotoColours(collect);
    time.runDue();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1], extractPalette(*panels.answer, 5));
    EXPECT_TRUE(photoEntries().isEmpty());  // colours only: nothing copied
}
