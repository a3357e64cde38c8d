/*
 * Checks the slider-like Knob and the KnobScale arithmetic beneath it. The scale tests are plain
 * calculations: a value becomes a fraction of the track, the drag or adjustment is added, and the
 * result is clamped and turned back into a value, linearly or logarithmically. The widget tests
 * send mouse, key and accessibility input to a shown Knob, whose binding reads and writes a field
 * of the fixture, so each test can see both the resulting value and how many writes it took.
 */
#include "ControlTestSupport.h"
#include "editor/controls/Knob.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// The fields are the lower end, the upper end, an optional step and whether the track is
// logarithmic.
const KnobScale speed{0.01f, 2.0f, std::nullopt, true};
const KnobScale seed{0, 99, 1.0f, false};
const KnobScale contrast{0.5f, 3.0f, std::nullopt, false};
const KnobScale levels{2, 16, 1.0f, false};

struct DragCase {
    const char* name;
    KnobScale scale;
    float start;
    double translation;  // in knob widths
    float expected;
    float tolerance;  // 0: exact
};

}  // namespace

TEST(KnobScale, TrackPositionOfLinearAndLogarithmicKnobs) {
    // On a logarithmic track the fraction is ln(0.35 / 0.01) / ln(2 / 0.01) = 3.555 / 5.298 =
    // 0.671.
    EXPECT_NEAR(speed.fraction(0.35f), 0.671f, 0.0005f);
    EXPECT_FLOAT_EQ(speed.fraction(0.01f), 0);
    EXPECT_FLOAT_EQ(speed.fraction(2.0f), 1);
    EXPECT_FLOAT_EQ(contrast.fraction(1.75f), 0.5f);
    EXPECT_NEAR(speed.valueAt(0.171f), 0.01f * std::pow(200.0f, 0.171f), 1e-6f);
}

TEST(KnobScale, DragsAreRelativeSnappedAndClamped) {
    // On Speed, 0.35 stands at 0.671; half a width left gives 0.171, and 0.01 * 200^0.171 =
    // 0.0247. On Contrast, 1.15 stands at 0.26; a quarter more gives 0.51, and 0.5 + 0.51 * 2.5 =
    // 1.775. Seed goes from 12 to 12 + 0.1234 * 99 = 24.2, which snaps to 24. The two halves land
    // on 2.5 and -2.5 and must give 3 and -3, so rounding goes away from zero.
    const DragCase cases[] = {
        {"half a width left on Speed", speed, 0.35f, -0.5, 0.0247f, 0.0001f},
        {"past the right end on Speed", speed, 0.35f, 1.5, 2.0f, 0},
        {"past the left end on Speed", speed, 0.35f, -3, 0.01f, 0},
        {"no movement keeps the start", contrast, 1.15f, 0, 1.15f, 0},
        {"a quarter on Contrast", contrast, 1.15f, 0.25, 1.775f, 1e-5f},
        {"Seed snaps to a whole number", seed, 12, 0.1234, 24, 0},
        {"a half rounds up", KnobScale{0, 16, 1.0f, false}, 0, 0.15625, 3, 0},
        {"a negative half rounds down", KnobScale{-16, 16, 1.0f, false}, -16, 0.421875, -3, 0},
        {"Levels stays in range at the left", levels, 5, -1, 2, 0},
        {"Levels stays in range at the right", levels, 5, 2, 16, 0},
    };
    for (const DragCase& c : cases) {
        const double width = 300;
        const float value = c.scale.dragged(c.start, c.translation * width, width);
        if (c.tolerance == 0)
            EXPECT_EQ(value, c.expected) << c.name;
        else
            EXPECT_NEAR(value, c.expected, c.tolerance) << c.name;
    }
    EXPECT_EQ(speed.text(speed.dragged(0.35f, -150, 300)), QStringLiteral("0.02"));
}

TEST(KnobScale, SteppedDragsGiveWholeNumbersInRange) {
    // From 40, at fraction 0.404, moves of up to 400 on a width of 300 overshoot both ends, so
    // clamping is covered as well as snapping.
    for (int x = -400; x <= 400; x += 7) {
        const float value = seed.dragged(40, x, 300);
        EXPECT_EQ(value, std::round(value)) << x;
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 99);
    }
}

TEST(KnobScale, AdjustmentsStepTheTrackOrTheStep) {
    // Without a step, one adjustment moves 5% of the track. On Speed that multiplies the value:
    // 0.35 * 200^0.05 = 0.456. On Contrast it subtracts 0.05 * 2.5 = 0.125 from 1.15, giving
    // 1.025.
    EXPECT_NEAR(speed.adjusted(0.35f, true), 0.456f, 0.001f);
    EXPECT_EQ(speed.adjusted(2.0f, true), 2.0f);
    EXPECT_EQ(speed.adjusted(0.01f, false), 0.01f);
    EXPECT_NEAR(contrast.adjusted(1.15f, false), 1.025f, 1e-5f);
    EXPECT_EQ(seed.adjusted(12, true), 13);
    EXPECT_EQ(seed.adjusted(99, true), 99);
    EXPECT_EQ(levels.adjusted(2, false), 2);
    // A stepped adjustment adds the step without snapping.
    EXPECT_EQ(seed.adjusted(8.5f, true), 9.5f);
}

// Without a step the text has two decimals. With a step the fraction is cut off towards zero, so
// 12.9 reads 12 and -0.7 reads 0 without a minus sign. Infinity and 1e20, which fits no 64-bit
// integer, must still give text; the long number is the exact value of the float nearest to 1e20.
TEST(KnobScale, ValueText) {
    struct Case {
        KnobScale scale;
        float value;
        const char* text;
    } const cases[] = {
        {contrast, 1.15f, "1.15"},
        {speed, 0.35f, "0.35"},
        {contrast, 3.0f, "3.00"},
        {seed, 12, "12"},
        {seed, 12.9f, "12"},
        {seed, -0.7f, "0"},
        {seed, -3.2f, "-3"},
        {seed, std::numeric_limits<float>::infinity(), "inf"},
        {seed, 1e20f, "100000002004087734272"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.scale.text(c.value), QString::fromLatin1(c.text)) << c.text;
}

namespace {

class KnobTest : public ::testing::Test {
protected:
    // Sets the starting value directly and not through the binding, so `writes` counts only what
    // the knob itself writes.
    void make(float start, Knob::Range range, float initial, std::optional<float> step = std::nullopt,
              bool logarithmic = false) {
        value = start;
        knob = std::make_unique<Knob>(
            QStringLiteral("Speed"),
            Binding<float>([this] { return value; },
                           [this](const float& v) {
                               value = v;
                               ++writes;
                           }),
            range, initial, step, logarithmic);
        knob->resize(200, Knob::fixedHeight);
        knob->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(knob.get()));
    }

    // The knob is declared last and so destroyed first, while the fields its binding refers to
    // still exist.
    float value = 0;
    int writes = 0;
    std::unique_ptr<Knob> knob;
};

}  // namespace

TEST_F(KnobTest, DragIsRelativeToWhereThePressWent) {
    make(0.35f, {0.01f, 2.0f}, 0.35f, std::nullopt, true);
    QTest::mousePress(knob.get(), Qt::LeftButton, {}, QPoint(170, 14));
    // A press alone does not start a drag; the first movement does, and it records the value held
    // at the press.
    EXPECT_FALSE(knob->isDragging());
    QTest::mouseMove(knob.get(), QPoint(120, 14));
    ASSERT_TRUE(knob->dragStart().has_value());
    EXPECT_EQ(*knob->dragStart(), 0.35f);
    // The distance counts from the press at 170, not from the last move: (70 - 170) / 200 = -0.5
    // of the width. The change in height has no effect.
    QTest::mouseMove(knob.get(), QPoint(70, 20));  // half the width to the left
    EXPECT_NEAR(value, 0.0247f, 0.0001f);
    EXPECT_EQ(knob->valueText(), QStringLiteral("0.02"));
    QTest::mouseMove(knob.get(), QPoint(600, 14));  // far past the right end
    EXPECT_EQ(value, 2.0f);
    QTest::mouseRelease(knob.get(), Qt::LeftButton, {}, QPoint(600, 14));
    EXPECT_FALSE(knob->isDragging());

    // The next drag starts from the value the last one left.
    QTest::mousePress(knob.get(), Qt::LeftButton, {}, QPoint(10, 14));
    // A single pixel is enough to start a drag, so there is no dead zone to cross first.
    QTest::mouseMove(knob.get(), QPoint(11, 14));
    EXPECT_EQ(*knob->dragStart(), 2.0f);
    QTest::mouseRelease(knob.get(), Qt::LeftButton, {}, QPoint(11, 14));
}

TEST_F(KnobTest, AClickWithoutMovementChangesNothingAndADoubleClickResets) {
    make(30, {0, 99}, 12, 1.0f);
    QTest::mousePress(knob.get(), Qt::LeftButton, {}, QPoint(40, 14));
    // A move event to the same point is not movement, so it must neither start a drag nor write.
    QTest::mouseMove(knob.get(), QPoint(40, 14));
    QTest::mouseRelease(knob.get(), Qt::LeftButton, {}, QPoint(40, 14));
    EXPECT_EQ(writes, 0);
    EXPECT_FALSE(knob->isDragging());

    QTest::mouseDClick(knob.get(), Qt::LeftButton, {}, QPoint(40, 14));
    EXPECT_EQ(value, 12);
    EXPECT_EQ(writes, 1);
}

TEST_F(KnobTest, ADragFollowedByAQuickClickIsNoDoubleClick) {
    make(30, {0, 99}, 12, 1.0f);
    QTest::mousePress(knob.get(), Qt::LeftButton, {}, QPoint(40, 14));
    QTest::mouseMove(knob.get(), QPoint(60, 14));
    QTest::mouseRelease(knob.get(), Qt::LeftButton, {}, QPoint(60, 14));
    const float dragged = value;
    // The double-click event is sent alone because QTest::mouseDClick adds presses and releases of
    // its own, which would come between it and the drag. The drag took 30 to 30 + 0.1 * 99 = 39.9,
    // snapped to 40, so a reset to 12 would show.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(60, 14), knob->mapToGlobal(QPointF(60, 14)),
                            Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(knob.get(), &doubleClick);
    EXPECT_EQ(value, dragged);
}

TEST_F(KnobTest, HoverShowsTheResizeCursorUntilLeavingOrHiding) {
    make(1, {0.5f, 3}, 1.15f);
    EXPECT_EQ(knob->cursor().shape(), Qt::SizeHorCursor);
    sendEnter(knob.get());
    EXPECT_TRUE(knob->isHovered());
    sendLeave(knob.get());
    EXPECT_FALSE(knob->isHovered());

    sendEnter(knob.get());
    // No leave event is sent here, so hiding itself has to clear the hover.
    knob->hide();  // a tab switch under the pointer
    EXPECT_FALSE(knob->isHovered());
}

TEST_F(KnobTest, HidingInTheMiddleOfADragEndsIt) {
    make(1, {0.5f, 3}, 1.15f);
    QTest::mousePress(knob.get(), Qt::LeftButton, {}, QPoint(40, 14));
    QTest::mouseMove(knob.get(), QPoint(80, 14));
    ASSERT_TRUE(knob->isDragging());
    knob->hide();
    EXPECT_FALSE(knob->isDragging());
}

TEST_F(KnobTest, TheFillIsAtLeastEightPointsWide) {
    // The value is at the lower end, where the fill would have no width at all; x 5 lies within
    // the minimum of eight, x 12 and x 30 beyond it.
    make(0.5f, {0.5f, 3}, 1.15f);
    const QImage image = drawnOnDark(*knob);
    const int y = 3;  // above the text row
    const int fill = lightness(image.pixel(5, y));
    const int track = lightness(image.pixel(30, y));
    EXPECT_GT(fill, track + 5);
    EXPECT_EQ(lightness(image.pixel(12, y)), track);
}

TEST_F(KnobTest, AccessibilityReadsAndAdjustsTheValue) {
    make(0.35f, {0.01f, 2.0f}, 0.35f, std::nullopt, true);
    QAccessibleInterface* interface = accessibleOf(knob.get());
    ASSERT_NE(interface, nullptr);
    EXPECT_EQ(interface->role(), QAccessible::Slider);
    EXPECT_EQ(interface->text(QAccessible::Name), QStringLiteral("Speed"));
    EXPECT_EQ(interface->text(QAccessible::Value), QStringLiteral("0.35"));
    EXPECT_EQ(interface->childCount(), 0);
    EXPECT_EQ(actionsOf(knob.get()),
              QStringList({QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction()}));
    doAction(knob.get(), QAccessibleActionInterface::increaseAction());
    EXPECT_NEAR(value, 0.456f, 0.001f);
    EXPECT_EQ(interface->text(QAccessible::Value), QStringLiteral("0.46"));
    // A step back divides by the same factor that the step up multiplied by, so the knob returns
    // to 0.35 within float error.
    doAction(knob.get(), QAccessibleActionInterface::decreaseAction());
    EXPECT_NEAR(value, 0.35f, 0.0001f);

    QAccessibleValueInterface* numeric = interface->valueInterface();
    ASSERT_NE(numeric, nullptr);
    EXPECT_NEAR(numeric->minimumValue().toDouble(), 0.01, 1e-6);
    EXPECT_NEAR(numeric->maximumValue().toDouble(), 2.0, 1e-6);
    // A value set by assistive technology is clamped to the range like a drag.
    numeric->setCurrentValue(5.0);
    EXPECT_EQ(value, 2.0f);
}

TEST_F(KnobTest, SteppedKnobSpeaksWholeNumbersAndKeysStepIt) {
    make(12, {0, 99}, 12, 1.0f);
    EXPECT_EQ(accessibleOf(knob.get())->text(QAccessible::Value), QStringLiteral("12"));
    QTest::keyClick(knob.get(), Qt::Key_Right);
    EXPECT_EQ(value, 13);
    QTest::keyClick(knob.get(), Qt::Key_Left);
    QTest::keyClick(knob.get(), Qt::Key_Left);
    EXPECT_EQ(value, 11);
    // The value is snapped to the nearest step, 41, and not cut off as the value text would be.
    accessibleOf(knob.get())->valueInterface()->setCurrentValue(40.6);
    EXPECT_EQ(value, 41);
}
