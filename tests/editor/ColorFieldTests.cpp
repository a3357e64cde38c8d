/*
 * Checks the conversion between 24-bit colours and hue, saturation and brightness, then the colour
 * field built around it. The field keeps its three components more finely than the 8-bit channels
 * it writes, and black or grey cannot carry all of them, so the tests settle when it keeps its own
 * values and when it reads the bound colour back. The fixture binds the field to a plain member
 * and counts the writes. Assigning that member directly plays a change from elsewhere, which the
 * field's own values take up at refresh().
 */
#include "ControlTestSupport.h"
#include "editor/controls/ColorField.h"
#include "editor/controls/ColorMath.h"

#include <QTest>

#include <memory>

// Components run from 0 to 1. With no saturation the hue does not matter, and with no brightness
// neither hue nor saturation does. The last row is cyan at half brightness: red is 0, and green
// and blue are 127.5, rounded up to 0x80.
TEST(ColorMath, HsbToRgb) {
    struct Case {
        double h, s, b;
        Rgb expected;
    } const cases[] = {
        {0, 1, 1, 0xFF0000},
        {1, 1, 1, 0xFF0000},  // the hue wraps
        {1.0 / 3, 1, 1, 0x00FF00},
        {2.0 / 3, 1, 1, 0x0000FF},
        {0, 0, 1, 0xFFFFFF},
        {0.37, 0, 1, 0xFFFFFF},
        {0.37, 0.8, 0, 0x000000},
        {0.9, 0, 0, 0x000000},
        {0, 0, 0.5, 0x808080},  // 127.5 rounds up to 128
        {0, 0, 127.0 / 255, 0x7F7F7F},
        {0.5, 1, 0.5, 0x008080},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorMath::rgbFromHsb(c.h, c.s, c.b), c.expected) << c.h << " " << c.s << " " << c.b;
}

TEST(ColorMath, RgbToHsbAndBack) {
    const ColorMath::Hsb red = ColorMath::hsbFromRgb(0xFF0000);
    EXPECT_DOUBLE_EQ(red.hue, 0);
    EXPECT_DOUBLE_EQ(red.saturation, 1);
    EXPECT_DOUBLE_EQ(red.brightness, 1);
    // Grey has no hue of its own, so just its saturation and brightness are checked: 0x80 is 128
    // of 255.
    const ColorMath::Hsb grey = ColorMath::hsbFromRgb(0x808080);
    EXPECT_DOUBLE_EQ(grey.saturation, 0);
    EXPECT_NEAR(grey.brightness, 128.0 / 255, 1e-12);
    // Magenta lies at 300 of 360 degrees, which is 5/6.
    const ColorMath::Hsb magenta = ColorMath::hsbFromRgb(0xFF00FF);
    EXPECT_NEAR(magenta.hue, 5.0 / 6, 1e-12);
    // Every colour survives the round trip; the top bits are ignored.
    for (Rgb colour : {0x0B0503u, 0xE0440Eu, 0xFFF1C9u, 0x123456u, 0xFEDCBAu, 0x010000u}) {
        // Fills the byte above the colour, so 0x0B0503 goes in as 0xAB0B0503 and has to come back
        // without the extra bits.
        const ColorMath::Hsb hsb = ColorMath::hsbFromRgb(colour | 0xAB000000u);
        EXPECT_EQ(ColorMath::rgbFromHsb(hsb.hue, hsb.saturation, hsb.brightness), colour) << std::hex << colour;
    }
}

namespace {

// Shows a field bound to a member of the fixture. The setter counts its calls, so a test can tell
// a write from a mere change of the field's own state.
class ColorFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        field = std::make_unique<ColorField>(Binding<Rgb>([this] { return colour; },
                                                          [this](const Rgb& value) {
                                                              colour = value;
                                                              ++writes;
                                                          }));
        field->resize(240, ColorField::contentHeight);
        field->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(field.get()));
    }

    // A point in the square at saturation s and brightness b.
    QPoint squarePoint(double s, double b) const {
        // Brightness grows upwards while y grows downwards, hence 1 - b: in a square of 100 by
        // 100, s 0.3 and b 0.7 land 30 across and 30 down. Rounding to a whole pixel shifts the
        // values a little, so tests read them back from the field rather than assume them.
        const QRectF square = field->squareRect();
        return QPointF(square.left() + s * square.width(), square.top() + (1 - b) * square.height()).toPoint();
    }
    QPoint barPoint(double h) const {
        const QRectF bar = field->barRect();
        return QPointF(bar.left() + h * bar.width(), bar.center().y()).toPoint();
    }

    // Declared before the field, and so destroyed after it: the field's binding reaches into these
    // two members.
    Rgb colour = 0xE0440E;
    int writes = 0;
    std::unique_ptr<ColorField> field;
};

}  // namespace

TEST_F(ColorFieldTest, ShowingReadsTheBoundColour) {
    // Showing the field must not write, or merely opening it could alter the bound colour.
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(field->text(), QStringLiteral("E0440E"));
    const ColorMath::Hsb expected = ColorMath::hsbFromRgb(0xE0440E);
    EXPECT_DOUBLE_EQ(field->hue(), expected.hue);
    EXPECT_DOUBLE_EQ(field->saturation(), expected.saturation);
    EXPECT_DOUBLE_EQ(field->brightness(), expected.brightness);
}

TEST_F(ColorFieldTest, BlackKeepsHueAndSaturationAndGreyKeepsHue) {
    const double hue = field->hue();
    const double saturation = field->saturation();
    // Black fits every hue and saturation, so a read-back keeps the old ones. Otherwise a colour
    // darkened to black would have lost its hue when brightened again.
    colour = 0x000000;
    field->refresh();
    EXPECT_EQ(field->brightness(), 0);
    EXPECT_EQ(field->saturation(), saturation);
    EXPECT_EQ(field->hue(), hue);
    EXPECT_EQ(field->text(), QStringLiteral("000000"));

    // Grey does determine the saturation, which becomes 0, but still says nothing about the hue.
    colour = 0x808080;
    field->refresh();
    EXPECT_EQ(field->saturation(), 0);
    EXPECT_EQ(field->hue(), hue);
    EXPECT_NEAR(field->brightness(), 128.0 / 255, 1e-12);
}

TEST_F(ColorFieldTest, DragsWriteAtOnceAndPinAtTheEdges) {
    QTest::mousePress(field.get(), Qt::LeftButton, {}, squarePoint(0.5, 0.5));
    EXPECT_TRUE(field->isDragging());
    EXPECT_EQ(writes, 1);  // a press alone sets the colour
    // The drag goes on outside the widget, with saturation and brightness each held within 0 to 1.
    // This corner is therefore exactly white, and the opposite one black.
    QTest::mouseMove(field.get(), QPoint(-50, -50));  // past the top-left corner
    EXPECT_EQ(field->saturation(), 0);
    EXPECT_EQ(field->brightness(), 1);
    EXPECT_EQ(colour, 0xFFFFFFu);
    QTest::mouseMove(field.get(), QPoint(1000, 1000));  // past the bottom-right corner
    EXPECT_EQ(field->saturation(), 1);
    EXPECT_EQ(field->brightness(), 0);
    EXPECT_EQ(colour, 0x000000u);
    QTest::mouseRelease(field.get(), Qt::LeftButton, {}, QPoint(1000, 1000));
    EXPECT_FALSE(field->isDragging());

    QTest::mousePress(field.get(), Qt::LeftButton, {}, barPoint(0.5));
    QTest::mouseMove(field.get(), QPoint(-100, int(field->barRect().center().y())));
    EXPECT_EQ(field->hue(), 0);
    QTest::mouseMove(field.get(), QPoint(2000, int(field->barRect().center().y())));
    // The right end stays at 1 instead of wrapping to 0, although both stand for the same red.
    EXPECT_EQ(field->hue(), 1);
    QTest::mouseRelease(field.get(), Qt::LeftButton, {}, QPoint(2000, 0));
    // One press and two moves in the square, then the same in the bar, make 3 + 3. The releases
    // add nothing.
    EXPECT_EQ(writes, 6);  // one per press and per move
}

TEST_F(ColorFieldTest, DuringADragTheTextFollowsButTheFieldIsNotReadBack) {
    QTest::mousePress(field.get(), Qt::LeftButton, {}, squarePoint(0.3, 0.7));
    // Remembered to compare for equality later. A read-back would show: brightness 0.7 puts the
    // top channel at 178.5, written as 179, which reads back as about 0.702.
    const double s = field->saturation();
    const double b = field->brightness();
    const Rgb written = colour;
    EXPECT_EQ(field->text(), QString::asprintf("%06X", written));
    // The owner refreshes as the bound value changes: the 8-bit value must
    // not move the field's own saturation and brightness.
    field->refresh();
    EXPECT_EQ(field->saturation(), s);
    EXPECT_EQ(field->brightness(), b);
    QTest::mouseRelease(field.get(), Qt::LeftButton, {}, squarePoint(0.3, 0.7));
    // The drag is over, so what protects the finer values now is that the bound colour still
    // equals the one the field wrote.
    field->refresh();
    EXPECT_EQ(field->saturation(), s);  // the same bound value: nothing to read

    // A change from elsewhere after the drag moves the field.
    colour = 0x00FF00;
    field->refresh();
    EXPECT_NEAR(field->hue(), 1.0 / 3, 1e-12);
    EXPECT_EQ(field->text(), QStringLiteral("00FF00"));
}

TEST_F(ColorFieldTest, TheHueTurnsInTwentyFourStepsAndWraps) {
    colour = 0xFF0000;
    field->refresh();
    ASSERT_EQ(field->hue(), 0);
    // One step is 1/24 of the circle, or 15 degrees. Down from 0 wraps to 23/24, and up from there
    // gives exactly 0, not 1.
    doAction(field.get(), QAccessibleActionInterface::decreaseAction());
    EXPECT_DOUBLE_EQ(field->hue(), 23.0 / 24);
    doAction(field.get(), QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(field->hue(), 0);
    doAction(field.get(), QAccessibleActionInterface::increaseAction());
    EXPECT_NEAR(field->hue(), 1.0 / 24, 1e-12);
    // The step also writes the colour: at 1/24 the green channel is a quarter of 255, 63.75, which
    // rounds to 0x40 and gives 0xFF4000.
    EXPECT_EQ(colour, ColorMath::rgbFromHsb(1.0 / 24, 1, 1));
    EXPECT_EQ(field->saturation(), 1);
}

TEST_F(ColorFieldTest, IsOneAccessibleElementValuedByTheBoundColour) {
    QAccessibleInterface* interface = accessibleOf(field.get());
    EXPECT_EQ(interface->text(QAccessible::Name), QStringLiteral("Colour"));
    EXPECT_EQ(interface->text(QAccessible::Value), QStringLiteral("hex E0440E"));
    // The square, the bar and the text are not offered to assistive technology as elements of
    // their own.
    EXPECT_EQ(interface->childCount(), 0);
    // The value and the chip follow the binding before any read-back.
    colour = 0x0B0503;
    EXPECT_EQ(interface->text(QAccessible::Value), QStringLiteral("hex 0B0503"));
    const QImage image = drawnOnDark(*field);
    EXPECT_EQ(image.pixel(field->chipRect().center().toPoint()), qRgb(0x0B, 0x05, 0x03));
    // No refresh has run, so the text still shows the colour last read, while the accessible value
    // and the chip ask the binding directly.
    EXPECT_EQ(field->text(), QStringLiteral("E0440E"));
}
