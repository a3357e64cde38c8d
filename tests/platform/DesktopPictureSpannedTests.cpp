/*
 * Checks how SpannedPicture joins one picture per screen into a single image covering all screens,
 * and how that image is kept on disk. Pictures and screens are matched by position in their lists.
 * compose() and loadFitted() are judged by sampling pixels, while write(), sources() and prune()
 * are judged by the files they leave in a temporary folder. write() stores the source paths with
 * the image, so sources() can give them back from the file alone.
 */
#include "DesktopPictureTestSupport.h"

#include "platform/SpannedPicture.h"
#include "support/Unblocking.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace desktop_picture_test;

namespace {

// Screen sizes are multiplied by their scale, so the first covers 200x120 pixels. The leftmost
// edge, -150, becomes column 0 of the image, which moves the first screen to column 150.
TEST(SpannedPicture, EachScreenShowsItsPictureAtItsPixelRectangle) {
    QTemporaryDir dir;
    // A scaled screen, and a plain one to its left and lower (negative origin).
    const std::vector<ScreenInfo> screens{{QRect(0, 0, 100, 60), 2, QStringLiteral("eDP-1")},
                                          {QRect(-150, 30, 150, 90), 1, QStringLiteral("HDMI-1")}};
    const QString first = writeSplit(dir.filePath(QStringLiteral("a.png")), {200, 120}, Qt::red, Qt::yellow);
    const QString second = writeSplit(dir.filePath(QStringLiteral("b.png")), {150, 90}, Qt::green, Qt::blue);

    const QImage image = SpannedPicture::compose({first, second}, screens);
    ASSERT_EQ(image.size(), QSize(350, 120));  // x from -150 to 200, y from 0 to 120
    // The added 150 is that shift. The pairs 98/102 and 74/76 sit just either side of the halves'
    // borders at 100 and 75, so an error of a few pixels shows. (10, 10) is above the second
    // screen, which starts at row 30, and belongs to no screen.
    const struct {
        QPoint at;
        QColor colour;
    } samples[] = {
        {{150 + 2, 2}, Qt::red},        {{150 + 98, 118}, Qt::red},   {{150 + 102, 2}, Qt::yellow},
        {{150 + 199, 119}, Qt::yellow}, {{2, 32}, Qt::green},         {{74, 119}, Qt::green},
        {{76, 32}, Qt::blue},           {{149, 119}, Qt::blue},       {{10, 10}, Qt::black},
    };
    for (const auto& sample : samples)
        EXPECT_TRUE(sameColour(image.pixel(sample.at), sample.colour))
            << sample.at.x() << "," << sample.at.y() << " is " << QColor(image.pixel(sample.at)).name().toStdString();
}

TEST(SpannedPicture, AScreenWhosePictureIsAFifoStaysBlackAndNothingBlocks) {
    // The picture another program names for a screen can be anything.
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("shown.png"));
    // Opening a fifo for reading normally waits until someone opens it for writing, so a plain
    // attempt to load this picture would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString ours = writeSplit(dir.filePath(QStringLiteral("ours.png")), {40, 30}, Qt::red, Qt::red);
    const std::vector<ScreenInfo> screens{{QRect(0, 0, 40, 30), 1, QStringLiteral("A")},
                                          {QRect(40, 0, 40, 30), 1, QStringLiteral("B")}};
    const QImage image = withoutBlockingOn(fifo, [&] { return SpannedPicture::compose({fifo, ours}, screens); });
    // The unreadable picture costs only its own area: the image keeps its full size and the other
    // screen is still drawn.
    ASSERT_EQ(image.size(), QSize(80, 30));
    EXPECT_TRUE(sameColour(image.pixel(10, 10), Qt::black));
    EXPECT_TRUE(sameColour(image.pixel(50, 10), Qt::red));
    const QString spannedFifo = dir.filePath(QStringLiteral("span-00000000000001.png"));
    // sources() opens files too and must likewise return without waiting for a writer.
    ASSERT_EQ(::mkfifo(QFile::encodeName(spannedFifo).constData(), 0600), 0);
    EXPECT_TRUE(withoutBlockingOn(spannedFifo, [&] { return SpannedPicture::sources(spannedFifo); }).empty());
}

TEST(SpannedPicture, PicturesOfAnotherShapeAreZoomedAroundTheCentre) {
    QTemporaryDir dir;
    // A square picture with a red centre band for a wide screen: the middle
    // rows fill it, the top and bottom are cut off.
    QImage square(100, 100, QImage::Format_RGB32);
    square.fill(Qt::blue);
    // The painter is a temporary that ends with this statement, so the drawing is finished before
    // the image is saved.
    QPainter(&square).fillRect(QRect(0, 25, 100, 50), Qt::red);
    const QString path = dir.filePath(QStringLiteral("square.png"));
    square.save(path);

    // To cover 200x100 the square is doubled to 200x200 and loses 50 rows at the top and bottom.
    // Row 2 then comes from source row 26 and row 97 from row 73, both in the red band of rows 25
    // to 74. Squashing the picture instead would make row 2 blue.
    const QImage fitted = SpannedPicture::loadFitted(path, {200, 100});
    ASSERT_EQ(fitted.size(), QSize(200, 100));
    EXPECT_TRUE(sameColour(fitted.pixel(100, 2), Qt::red));
    EXPECT_TRUE(sameColour(fitted.pixel(100, 97), Qt::red));
    EXPECT_TRUE(SpannedPicture::loadFitted(dir.filePath(QStringLiteral("missing.png")), {10, 10}).isNull());
}

TEST(SpannedPicture, WrittenImageRemembersItsSourcesAndPruneKeepsOtherFiles) {
    QTemporaryDir dir;
    // The folder does not exist yet, so the first write() has to create it.
    const QDir folder(dir.filePath(QStringLiteral("Wallpapers")));
    const std::vector<ScreenInfo> screens{{QRect(0, 0, 20, 10), 1, {}}, {QRect(20, 0, 20, 10), 1, {}},
                                          {QRect(40, 0, 20, 10), 1, {}}};
    // Quotes, a space and a non-ASCII letter check that the stored path comes back unchanged.
    const QString a = writeSolid(dir.filePath(QStringLiteral(u"ü \"quoted\" a.png")), {20, 10}, Qt::red);
    const QString c = writeSolid(dir.filePath(QStringLiteral("c.png")), {20, 10}, Qt::blue);

    // An empty path stands for a screen without a picture. It must come back as an empty entry, or
    // the later paths would move to the wrong screens.
    const std::optional<QString> older = SpannedPicture::write({a, QString(), c}, screens, folder.path());
    const std::optional<QString> newer = SpannedPicture::write({c, a, c}, screens, folder.path());
    ASSERT_TRUE(older && newer);
    EXPECT_NE(*older, *newer);
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(SpannedPicture::sources(*older), (std::vector<QString>{a, QString(), c}));
    EXPECT_EQ(SpannedPicture::sources(*newer), (std::vector<QString>{c, a, c}));
    EXPECT_TRUE(SpannedPicture::sources(a).empty()) << "not a spanned image";

    const QString other = writeSolid(folder.filePath(QStringLiteral("wall-1-0.png")), {2, 2}, Qt::white);
    const QString linkTarget = writeSolid(dir.filePath(QStringLiteral("outside.png")), {2, 2}, Qt::white);
    // The link has the span- prefix but is not a written image. prune() must leave both the link
    // and the file it points to.
    ASSERT_TRUE(QFile::link(linkTarget, folder.filePath(QStringLiteral("span-link.png"))));
    SpannedPicture::prune(folder.path(), *newer);
    EXPECT_FALSE(QFileInfo::exists(*older));
    EXPECT_TRUE(QFileInfo::exists(*newer));
    EXPECT_TRUE(QFileInfo::exists(other));
    // Asks about the link itself, because exists() would follow it to the target.
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("span-link.png"))).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(linkTarget));
    // Only finished files: the atomic write leaves no temporary behind.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        EXPECT_TRUE(name.endsWith(QLatin1String(".png"))) << name.toStdString();
}

TEST(SpannedPicture, NoScreenOrAnUnwritableFolderWritesNothing) {
    QTemporaryDir dir;
    EXPECT_EQ(SpannedPicture::write({}, {}, dir.path()), std::nullopt);
    const QString blocker = writeSolid(dir.filePath(QStringLiteral("file.png")), {2, 2}, Qt::white);
    // A regular file is used as the parent folder, which fails for every user, whereas removed
    // write permission would not stop root.
    EXPECT_EQ(SpannedPicture::write({blocker}, {{QRect(0, 0, 2, 2), 1, {}}}, blocker + QStringLiteral("/inside")),
              std::nullopt);
}

}  // namespace
