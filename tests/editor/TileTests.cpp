/*
 * Puts a Tile widget into a real window and checks its proportions, its painted pixels and the
 * action it runs. A test first calls make(), which builds the tile and waits until it is exposed.
 * The painting tests then render it with drawnOnDark() and read single pixels, while the click
 * test watches the counter that the tile's callback raises.
 */
#include "ControlTestSupport.h"
#include "editor/controls/Tile.h"
#include "ui/Animations.h"

#include <QTest>

#include <memory>

namespace {

class TileTest : public ::testing::Test {
protected:
    void make(QImage image, bool selected = false) {
        // The callback writes to the fixture, so the tile must not outlive it; the fixture owns
        // the tile, which ensures that.
        tile = std::make_unique<Tile>(QStringLiteral("Flow"), selected, image, QStringLiteral("photo.badge.plus"),
                                      [this] { ++actions; });
        tile->resize(132, tile->heightForWidth(132));
        tile->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tile.get()));
    }

    // A thumbnail of one-pixel cells, red and blue like a chess board.
    static QImage checkerboard() {
        // Neighbouring cells always differ in colour, so blending them while scaling would give a
        // third colour.
        QImage image(Tile::thumbnailSize, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, (x + y) % 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
        return image;
    }

    // Declared before the tile, so it is constructed first and destroyed last and covers the
    // tile's whole life.
    Animations::InstantScope instant;
    std::unique_ptr<Tile> tile;
    int actions = 0;
};

}  // namespace

TEST_F(TileTest, IsFortyFourByTwentySevenAtAnyWidth) {
    make({});
    EXPECT_TRUE(tile->hasHeightForWidth());
    // 176 * 27 / 44 is exactly 108, while 110 gives 67.5 and expects 68, so a half rounds up.
    EXPECT_EQ(tile->heightForWidth(176), 108);
    EXPECT_EQ(tile->heightForWidth(110), 68);
    EXPECT_EQ(tile->sizeHint(), QSize(88, 54));
}

TEST_F(TileTest, ThePictureIsDrawnWithoutSmoothing) {
    make(checkerboard());
    const QImage image = drawnOnDark(*tile);
    // Above the caption's gradient and inside the border every pixel is one
    // of the picture's two colours: nothing is blended.
    for (int y = 4; y < image.height() / 2 - 1; ++y) {
        // For an image of 132 by 81 pixels this visits columns 4 to 127 and rows 4 to 38.
        for (int x = 4; x < image.width() - 4; ++x) {
            const QRgb pixel = image.pixel(x, y);
            ASSERT_TRUE(pixel == qRgb(255, 0, 0) || pixel == qRgb(0, 0, 255))
                << x << "," << y << " " << std::hex << pixel;
        }
    }
}

TEST_F(TileTest, WithoutAPictureThePlaceholderShowsOnAFaintFill) {
    make({});
    EXPECT_FALSE(tile->hasImage());
    const QImage image = drawnOnDark(*tile);
    const QPoint centre = tile->rect().center();
    int brightest = 0;
    // The symbol need not cover the exact centre, so the brightest pixel of a 17 by 17 block
    // counts.
    for (int dy = -8; dy <= 8; ++dy)
        for (int dx = -8; dx <= 8; ++dx)
            brightest = std::max(brightest, lightness(image.pixel(centre + QPoint(dx, dy))));
    // This point lies well outside the centre block, so it shows the fill without the symbol.
    const int fill = lightness(image.pixel(10, 10));
    EXPECT_GT(fill, 9);         // white 5 % over the dark column
    EXPECT_LT(fill, 30);
    EXPECT_GT(brightest, 100);  // the symbol in white 50 %

    tile->setImage(checkerboard());
    EXPECT_TRUE(tile->hasImage());
}

TEST_F(TileTest, BorderFollowsSelectionAndHover) {
    struct Case {
        bool selected;
        bool hovered;
        int low, high;  // lightness of the top edge's middle pixel
    } const cases[] = {
        {false, false, 20, 40},  // white 8 %
        {false, true, 65, 90},   // white 25 %
        {true, false, 230, 255}, // white 95 %, 1.5 points
        {true, true, 230, 255},
    };
    make({});
    for (const Case& c : cases) {
        // One tile runs through all rows, so each state must fully replace the one before. Both
        // selected rows expect the same range: selection outweighs hover.
        tile->setSelected(c.selected);
        if (c.hovered)
            sendEnter(tile.get());
        else
            sendLeave(tile.get());
        const QImage image = drawnOnDark(*tile);
        const int edge = lightness(image.pixel(tile->width() / 2, 0));
        EXPECT_GE(edge, c.low) << c.selected << c.hovered;
        EXPECT_LE(edge, c.high) << c.selected << c.hovered;
        if (c.selected) {  // the second row of the 1.5-point border
            EXPECT_GT(lightness(image.pixel(tile->width() / 2, 1)), 100);
        }
    }
}

TEST_F(TileTest, ClicksAndAccessibilityRunTheAction) {
    make({}, true);
    QTest::mouseClick(tile.get(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(actions, 1);

    QAccessibleInterface* interface = accessibleOf(tile.get());
    EXPECT_EQ(interface->role(), QAccessible::Button);
    EXPECT_EQ(interface->text(QAccessible::Name), QStringLiteral("Flow"));
    EXPECT_TRUE(interface->state().selected);
    doAction(tile.get(), QAccessibleActionInterface::pressAction());
    EXPECT_EQ(actions, 2);
    // The interface fetched earlier is asked again, so its state has to follow the tile.
    tile->setSelected(false);
    EXPECT_FALSE(interface->state().selected);
}
