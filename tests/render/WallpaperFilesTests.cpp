/*
 * Checks how wallpaper pictures are named, encoded, written, pruned and put back on the desktop.
 * Names carry a stamp of fixed width, so pruning can go by the name to find the oldest pictures.
 * The cleanup tests fill a temporary data folder with one-byte files and compare the names left
 * after a call, while the later tests drive a wallpaper object and look at the calls its desktop
 * recorded. The data folder is a setting shared by the whole process, so a test that changes it
 * must reset it before the next one runs.
 */
#include "WallpaperTestSupport.h"
#include "render/WallpaperPng.h"

#include <QFile>
#include <QImage>

#include <cmath>

namespace {

// One byte is enough, since the tests that use these files go by name and never decode them. The
// parent folder must exist already.
void touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("x");
}

// Coarse cells in a few colours, as the program's pictures are.
QImage cellPicture(int width, int height, int cell, std::vector<QRgb> colours) {
    // The colour list must not be empty, as its size is the divisor. With three colours the row
    // term 3 drops out and the picture has vertical stripes; with two colours 7 and 3 are both
    // odd, which gives a checkerboard.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, colours[size_t((x / cell) * 7 + (y / cell) * 3) % colours.size()]);
    return image;
}

QImage gradient(int width, int height) {
    // Any two pixels less than 256 apart in both directions differ in red or green, so even a 64
    // by 64 picture has 4096 colours, far more than the 256 a PNG palette can hold.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    return image;
}

}  // namespace

TEST(WallpaperNames, StampIsFourteenZeroPaddedDigits) {
    struct Case {
        int64_t milliseconds;
        const char* stamp;
    };
    // The cases have 1, 12, 13 and 14 digits, so the padding goes from thirteen zeros down to
    // none.
    for (const Case& c : {Case{0, "00000000000000"}, Case{999999999999, "00999999999999"},
                          Case{1234567890123, "01234567890123"}, Case{17000000000000, "17000000000000"}}) {
        EXPECT_EQ(Wallpaper::stamp(c.milliseconds), QLatin1String(c.stamp)) << c.milliseconds;
        EXPECT_EQ(Wallpaper::stamp(c.milliseconds).size(), 14);
    }
    EXPECT_EQ(Wallpaper::pictureName(Wallpaper::stamp(1234567890123), 1), QStringLiteral("wall-01234567890123-1.png"));
    // Text order is time order across a change in digit count.
    EXPECT_LT(Wallpaper::pictureName(Wallpaper::stamp(9999999999999), 0),
              Wallpaper::pictureName(Wallpaper::stamp(10000000000000), 0));
}

TEST(WallpaperNames, FoldersLiveUnderTheDataFolder) {
    // The path is cleaned before use: the step up through x and the closing slash both disappear.
    Wallpaper::setDataFolder(QStringLiteral("/tmp/x/../data/"));
    EXPECT_EQ(Wallpaper::wallpapersFolder(), QStringLiteral("/tmp/data/Wallpapers"));
    EXPECT_EQ(Wallpaper::photosFolder(), QStringLiteral("/tmp/data/Photos"));
    // An empty path brings back the default folder, which also undoes this test's change for the
    // tests that follow.
    Wallpaper::setDataFolder(QString());
    EXPECT_TRUE(Wallpaper::dataFolder().endsWith(QStringLiteral("/Tobrenvalt")));
}

TEST(WallpaperPng, EveryEncoderSettingDecodesToTheSamePixels) {
    // Neither side is a multiple of the cell size: 301 = 37 * 8 + 5, so the last cell of each row
    // is cut short.
    const QImage few = cellPicture(301, 97, 8, {qRgb(10, 20, 30), qRgb(200, 40, 90), qRgb(250, 250, 240)});
    const QImage many = gradient(300, 97);
    for (const QImage& image : {few, many}) {
        for (bool palette : {true, false}) {
            for (int filter : {8, 32, 248}) {
                for (int strategy : {0, 3}) {
                    // New settings for each round leave the fields not named here at their
                    // defaults. There are 12 combinations for each picture, and allowing a palette
                    // must do no harm to the picture with too many colours for one.
                    WallpaperPng::Settings settings;
                    settings.allowPalette = palette;
                    settings.filterChoice = filter;
                    settings.strategy = strategy;
                    const std::optional<QByteArray> bytes = WallpaperPng::encode(image, settings);
                    ASSERT_TRUE(bytes);
                    // A palette file may decode to an indexed image, and QImage counts a different
                    // format as a difference, so the result is converted before it is compared.
                    EXPECT_EQ(QImage::fromData(*bytes, "PNG").convertToFormat(QImage::Format_RGB32), image)
                        << "palette " << palette << " filter " << filter << " strategy " << strategy;
                }
            }
        }
    }
    // A null picture gives no bytes at all, not an empty PNG.
    EXPECT_FALSE(WallpaperPng::encode(QImage()));
}

TEST(WallpaperPng, AFewColourPictureIsWrittenWithAPalette) {
    const QImage image = cellPicture(640, 400, 16, {qRgb(1, 2, 3), qRgb(90, 80, 70), qRgb(255, 0, 128)});
    const std::optional<QByteArray> bytes = WallpaperPng::encode(image);
    ASSERT_TRUE(bytes);
    // PLTE is the PNG chunk that holds the palette.
    EXPECT_TRUE(bytes->contains("PLTE"));
    // The limit is 5120 bytes, against 768000 for the same pixels as plain 24-bit colour.
    EXPECT_LT(bytes->size(), 640 * 400 / 50);
    EXPECT_FALSE(WallpaperPng::encode(gradient(64, 64))->contains("PLTE"));
}

TEST(WallpaperWritePNG, WritesThroughATemporaryFileAndReportsFailures) {
    QTemporaryDir dir;
    const QImage image = cellPicture(40, 30, 4, {qRgb(5, 5, 5), qRgb(250, 200, 10)});
    const QString path = dir.filePath(QStringLiteral("out.png"));
    // The returned value is an error text, so no value means success. tryWritePNG below answers
    // the other way round: false is failure.
    EXPECT_FALSE(Wallpaper::writePNG(image, path));
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), image);
    // Hidden files are listed too, so a leftover temporary file whose name starts with a dot would
    // be seen.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.png")});

    // A folder that is a file: the write fails, nothing is left behind.
    touch(dir.filePath(QStringLiteral("plain")));
    const QString impossible = dir.filePath(QStringLiteral("plain/out.png"));
    const std::optional<QString> error = Wallpaper::writePNG(image, impossible);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains(QStringLiteral("out.png"))) << error->toStdString();
    EXPECT_FALSE(Wallpaper::tryWritePNG(image, impossible));
    // A null picture must fail without leaving an empty file at the target path, even though this
    // folder can be written.
    EXPECT_FALSE(Wallpaper::tryWritePNG(QImage(), dir.filePath(QStringLiteral("null.png"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("null.png"))));
}

class WallpaperCleanup : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data.isValid());
        Wallpaper::setDataFolder(data.path());
        // folder() is derived from the data folder, so this has to come after setDataFolder. The
        // tests put files straight into it.
        ASSERT_TRUE(QDir().mkpath(folder()));
    }
    void TearDown() override { Wallpaper::setDataFolder(QString()); }

    QString folder() const { return Wallpaper::wallpapersFolder(); }
    QString wall(int64_t stamp, int screen) const {
        return folder() + QLatin1Char('/') + Wallpaper::pictureName(Wallpaper::stamp(stamp), screen);
    }
    // The System flag also lists links whose target is gone, which would otherwise stay unnoticed.
    // Sorting by name puts the wall pictures in order of their stamps.
    QStringList names() const { return QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name); }

    QTemporaryDir data;
};

TEST_F(WallpaperCleanup, KeepsFourPerScreenPlusTheLatestAndNeverOtherNames) {
    for (int i = 1; i <= 12; ++i) touch(wall(1000 + i, 0));
    touch(folder() + QStringLiteral("/notes.txt"));
    touch(folder() + QStringLiteral("/span-00000000001001.png"));
    // Kept by the latest list, written the same path another way.
    Wallpaper::cleanupFolder({folder() + QStringLiteral("/./") + Wallpaper::pictureName(Wallpaper::stamp(1002), 0)}, 1);

    // The four newest, 1009 to 1012, stay by the limit, and 1002 stays on top of them because it
    // is in the latest list. The span picture carries the oldest stamp and still stays, as this
    // cleanup leaves its kind of name alone.
    QStringList expected{QStringLiteral("notes.txt"), QStringLiteral("span-00000000001001.png")};
    for (int i : {1002, 1009, 1010, 1011, 1012}) expected.push_back(Wallpaper::pictureName(Wallpaper::stamp(i), 0));
    expected.sort();
    EXPECT_EQ(names(), expected);
}

TEST_F(WallpaperCleanup, ScreenCountSetsTheLimitWithAtLeastFour) {
    struct Case {
        int screens;
        int kept;
    };
    for (const Case& c : {Case{0, 4}, Case{1, 4}, Case{2, 8}, Case{3, 12}}) {
        // Each case starts with ten names for each of two screens. The limit is for the whole
        // folder, four times the screen count but not below four, so with one screen four files
        // stay in all, not four for each screen number.
        for (int i = 0; i < 20; ++i) touch(wall(5000 + i, i % 2));
        Wallpaper::cleanupFolder({}, c.screens);
        const QStringList left = names();
        EXPECT_EQ(left.size(), c.kept) << c.screens << " screens";
        EXPECT_EQ(left.last(), Wallpaper::pictureName(Wallpaper::stamp(5019), 1));  // the newest stay
        // Emptying the folder gives the next case exactly twenty files again.
        for (const QString& name : left) QFile::remove(folder() + QLatin1Char('/') + name);
    }
}

TEST_F(WallpaperCleanup, ALinkIsRemovedAsItselfAndNeverFollowed) {
    QTemporaryDir outside;
    const QString precious = outside.filePath(QStringLiteral("precious.png"));
    touch(precious);
    for (int i = 0; i < 4; ++i) touch(wall(9000 + i, 0));
    // The link is the fifth name, one over the limit. It is made last but has the lowest stamp, so
    // its removal shows that the name decides and not the file's time.
    ASSERT_TRUE(QFile::link(precious, wall(1, 0)));  // oldest name: pruned
    Wallpaper::cleanupFolder({}, 1);
    // isSymLink looks at the link itself, so it would still find one whose target had been
    // deleted.
    EXPECT_FALSE(QFileInfo(wall(1, 0)).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(precious));
    EXPECT_EQ(names().size(), 4);
}

TEST_F(WallpaperCleanup, StaleTemporariesOfOurPicturesGoAndNothingElse) {
    const QString picture = wall(1767268800123, 0);
    touch(picture);
    // A leftover is a full picture name followed by a dot and six letters. The screen number may
    // have two digits, and a span name may come with or without a number after its stamp.
    const QStringList stale = {Wallpaper::pictureName(Wallpaper::stamp(1767268800123), 0) + QStringLiteral(".BHAsUJ"),
                               Wallpaper::pictureName(Wallpaper::stamp(1767268800123), 12) + QStringLiteral(".IQfSTG"),
                               QStringLiteral("span-01767268800123.png.AbCdEf"),
                               QStringLiteral("span-01767268800123-2.png.AbCdEf")};
    // Each name misses by one detail; the third has a digit among its six characters and the last
    // has only three letters.
    const QStringList others = {QStringLiteral("holiday.png.AbCdEf"),         // not a name of ours
                                QStringLiteral("wall-1767268800123-0.png.AbCdEf"),  // 13 digits
                                QStringLiteral("wall-01767268800123-0.png.AbCd3f"),
                                QStringLiteral("wall-01767268800123-0.png.bak")};
    for (const QString& name : stale + others) touch(folder() + QLatin1Char('/') + name);

    // The result holds bare file names. Both lists are sorted before comparing, so the order of
    // removal does not matter.
    QStringList removed = Wallpaper::removeStaleTemporaries();
    removed.sort();
    QStringList expectedRemoved = stale;
    expectedRemoved.sort();
    EXPECT_EQ(removed, expectedRemoved);
    QStringList expectedLeft = others;
    expectedLeft << QFileInfo(picture).fileName();
    expectedLeft.sort();
    EXPECT_EQ(names(), expectedLeft);
}

TEST_F(WallpaperCleanup, AMissingFolderIsNoError) {
    // SetUp made the folder, so it is taken away first; the cleanup must neither fail nor create
    // it again.
    QDir(folder()).removeRecursively();
    Wallpaper::cleanupFolder({}, 1);
    EXPECT_FALSE(QFileInfo::exists(folder()));
}

TEST_F(WallpaperTest, AnAppliedWriteLeavesFourPerScreenPlusTheLatest) {
    setScreens({screenAt(0, 0, 32, 20)});
    ASSERT_TRUE(QDir().mkpath(Wallpaper::wallpapersFolder()));
    const QString other = Wallpaper::wallpapersFolder() + QStringLiteral("/mine.png");
    touch(other);
    for (int i = 1; i <= 12; ++i)
        touch(Wallpaper::wallpapersFolder() + QLatin1Char('/') + Wallpaper::pictureName(Wallpaper::stamp(i), 0));
    launchWith(lookA(), true);
    wallpaper->refresh();
    settle();
    const QStringList left = wallFiles();
    // The refresh adds one picture to the twelve old ones. The new picture counts as one of the
    // four, so 10, 11 and 12 stay with it and 1 to 9 go.
    ASSERT_EQ(left.size(), 4);
    EXPECT_EQ(Wallpaper::wallpapersFolder() + QLatin1Char('/') + left.last(), latestPictures()[0]);
    EXPECT_EQ(left.first(), Wallpaper::pictureName(Wallpaper::stamp(10), 0));
    EXPECT_TRUE(QFileInfo::exists(other));
}

TEST_F(WallpaperTest, AnUnmakeableWallpapersFolderFailsQuietly) {
    // The data folder is a plain file: nothing can be written under it.
    QDir(data.path()).removeRecursively();
    touch(data.path());
    launchWith(lookA(), true);
    wallpaper->refresh();
    settle();
    // A picture that could not be written must be neither shown on the desktop nor remembered as
    // the latest.
    EXPECT_TRUE(desktop->calls.empty());
    EXPECT_TRUE(latestPictures().isEmpty());
    QFile::remove(data.path());
}

// Reasserting the latest pictures: which screens get theirs again.
TEST_F(WallpaperTest, ReassertSetsOnlyScreensThatLostTheirLatestPicture) {
    setScreens({screenAt(0, 0, 32, 20), screenAt(32, 0, 32, 20), screenAt(64, 0, 32, 20), screenAt(96, 0, 32, 20),
                screenAt(128, 0, 32, 20)});
    launchWith(lookA(), true);
    const QString folder = Wallpaper::wallpapersFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    QStringList latest;
    for (int i = 0; i < 5; ++i) {
        latest.push_back(folder + QLatin1Char('/') + Wallpaper::pictureName(Wallpaper::stamp(200), i));
        if (i != 3) touch(latest.back());
    }
    // Entry i is the picture for screen i. Screen 3 keeps its entry although its file was never
    // made, so the list alone does not prove that a picture can be set.
    defaults->set(QStringLiteral("latestPictures"), latest);
    QTemporaryDir elsewhere;
    desktop->shown[0] = elsewhere.filePath(QStringLiteral("holiday.jpg"));              // chosen by the user
    desktop->shown[1] = folder + QLatin1Char('/') + Wallpaper::pictureName(Wallpaper::stamp(100), 1);  // older one of ours
    // screen 2 shows nothing; screen 3's latest file is gone
    desktop->shown[4] = latest[4];                                                     // already set

    // Deadlines noted before this point are dropped, so the check at the end sees only those of
    // the reassert.
    desktop->deadlines.clear();
    desktop->answerMs = 3;  // slow enough that waits made per call would differ
    wallpaper->reassertPictures();
    // Both screens must be set in a single call, not in one call each.
    ASSERT_EQ(desktop->calls.size(), 1u);
    std::map<int, QString> set;
    for (const ScreenPicture& picture : desktop->calls[0]) set[picture.screenIndex] = picture.path;
    EXPECT_EQ(set, (std::map<int, QString>{{1, latest[1]}, {2, latest[2]}}));
    // The questions and the answer share one short wait, so a desktop that
    // hangs holds the program up once, not once per screen.
    ASSERT_FALSE(desktop->deadlines.empty());
    // A set keeps equal deadlines once, so a size of 1 means that every recorded call got the same
    // point in time, not a wait of its own.
    EXPECT_EQ(std::set<qint64>(desktop->deadlines.begin(), desktop->deadlines.end()).size(), 1u);
}

TEST_F(WallpaperTest, ReassertLeavesAFolderWithASimilarNameAlone) {
    setScreens({screenAt(0, 0, 32, 20)});
    launchWith(lookA(), true);
    const QString latest = Wallpaper::wallpapersFolder() + QStringLiteral("/wall-1-0.png");
    ASSERT_TRUE(QDir().mkpath(Wallpaper::wallpapersFolder()));
    touch(latest);
    defaults->set(QStringLiteral("latestPictures"), QStringList{latest});
    // This path begins with the text of the wallpapers folder's path, so a comparison without the
    // separator would take the picture for one of ours and replace it.
    desktop->shown[0] = Wallpaper::wallpapersFolder() + QStringLiteral("-old/wall-0-0.png");
    wallpaper->reassertPictures();
    EXPECT_TRUE(desktop->calls.empty());
    // An empty path counts as an answer and is left alone, unlike screen 2 in the test before,
    // which has no entry and does get its picture.
    desktop->shown[0] = QString();  // something that is not a file
    wallpaper->reassertPictures();
    EXPECT_TRUE(desktop->calls.empty());
}

TEST_F(WallpaperTest, ReassertDoesNothingWithoutALatestListOrADesktopLook) {
    setScreens({screenAt(0, 0, 32, 20)});
    const QString latest = Wallpaper::wallpapersFolder() + QStringLiteral("/wall-1-0.png");
    ASSERT_TRUE(QDir().mkpath(Wallpaper::wallpapersFolder()));
    touch(latest);
    defaults->set(QStringLiteral("latestPictures"), QStringList{latest});
    // The list and its file are in place, so the absent desktop look is all that holds the call
    // back. The second half turns this round: it has the look but no list.
    wallpaper->reassertPictures();  // no desktop look
    EXPECT_TRUE(desktop->calls.empty());
    launchWith(lookA(), true);
    defaults->remove(QStringLiteral("latestPictures"));
    wallpaper->reassertPictures();
    EXPECT_TRUE(desktop->calls.empty());
}
