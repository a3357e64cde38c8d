/*
 * Sends synthetic mouse events to a shown PressButton and checks its pressed state, scale,
 * opacity, painting and the number of times its action runs. The fixture puts virtual time in
 * place before SetUp() creates the button, and prepare() gives it a size, a counting action and
 * white content. Tests that look only at end states hold an InstantScope, so a press shows its
 * full effect without a tick. The spring test advances the clock and ticks the shared driver
 * itself.
 */
#include "platform/VirtualTime.h"
#include "ui/AnimationDriver.h"
#include "ui/Animations.h"
#include "ui/PressButton.h"

#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The widget's own drawing on a transparent image, without a window
// background behind it.
QImage drawn(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so without the fill the pixels left unpainted would
    // have arbitrary alpha.
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// A button whose hit area is the inscribed circle.
class RoundButton : public PressButton {
protected:
    bool hitTest(const QPointF& position) const override {
        // Compares squared distances, which needs no root. In a 40 by 40 button, (2, 2) lies 18
        // off the centre on both axes: 648 exceeds 400, so it misses.
        const QPointF d = position - QRectF(rect()).center();
        return d.x() * d.x() + d.y() * d.y() <= (width() / 2.0) * (width() / 2.0);
    }
};

class PressButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        button = std::make_unique<PressButton>();
        prepare(*button);
    }

    // Also used for buttons a test makes itself, whose actions then add to the same counter. A
    // failed ASSERT leaves only this function, not the test that called it.
    void prepare(PressButton& target) {
        target.resize(100, 40);
        target.setAction([this] { ++actions; });
        // White content over the whole rectangle shows the transform.
        target.setContentPainter([](QPainter& painter, const QRectF& rect) { painter.fillRect(rect, Qt::white); });
        target.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));
    }

    // Members are destroyed in reverse order, so the button goes first, while the virtual clock is
    // still in place.
    VirtualTime time;
    VirtualTime::Scope scope{time};
    std::unique_ptr<PressButton> button;
    int actions = 0;
};

// The centre of the 100 by 40 button, and a point on the same row 50 pixels beyond its right edge.
const QPoint inside(50, 20);
const QPoint outside(150, 20);

}  // namespace

TEST_F(PressButtonTest, ScalesWhileHeldAndFiresOnceOnReleaseInside) {
    Animations::InstantScope instant;
    QSignalSpy clicked(button.get(), &PressButton::clicked);
    QTest::mousePress(button.get(), Qt::LeftButton, {}, inside);
    EXPECT_TRUE(button->isPressed());
    EXPECT_DOUBLE_EQ(button->currentScale(), 0.95);
    EXPECT_EQ(actions, 0);  // nothing happens on the way down

    QTest::mouseRelease(button.get(), Qt::LeftButton, {}, inside);
    EXPECT_FALSE(button->isPressed());
    EXPECT_DOUBLE_EQ(button->currentScale(), 1.0);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(PressButtonTest, ReleasingElsewhereCancels) {
    Animations::InstantScope instant;
    QTest::mousePress(button.get(), Qt::LeftButton, {}, inside);
    // The widget that took the press keeps receiving moves while the mouse button is down, even
    // beyond its edges.
    QTest::mouseMove(button.get(), outside);
    EXPECT_FALSE(button->isPressed());
    EXPECT_DOUBLE_EQ(button->currentScale(), 1.0);
    QTest::mouseRelease(button.get(), Qt::LeftButton, {}, outside);
    EXPECT_EQ(actions, 0);
}

TEST_F(PressButtonTest, DraggingBackOntoTheButtonHoldsItAgain) {
    Animations::InstantScope instant;
    QTest::mousePress(button.get(), Qt::LeftButton, {}, inside);
    QTest::mouseMove(button.get(), outside);
    QTest::mouseMove(button.get(), QPoint(60, 25));
    EXPECT_TRUE(button->isPressed());
    QTest::mouseRelease(button.get(), Qt::LeftButton, {}, QPoint(60, 25));
    EXPECT_EQ(actions, 1);
}

TEST_F(PressButtonTest, OtherButtonsAndDisabledButtonsDoNothing) {
    Animations::InstantScope instant;
    QTest::mouseClick(button.get(), Qt::RightButton, {}, inside);
    EXPECT_EQ(actions, 0);
    button->setEnabled(false);
    QTest::mouseClick(button.get(), Qt::LeftButton, {}, inside);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(actions, 0);
}

TEST_F(PressButtonTest, DisablingWhileHeldLetsGoWithoutFiring) {
    Animations::InstantScope instant;
    QTest::mousePress(button.get(), Qt::LeftButton, {}, inside);
    button->setEnabled(false);
    EXPECT_FALSE(button->isPressed());
    // Enabled again before the release, so the missing action shows that the press was dropped,
    // not merely that a disabled button ignores the mouse.
    button->setEnabled(true);
    QTest::mouseRelease(button.get(), Qt::LeftButton, {}, inside);
    EXPECT_EQ(actions, 0);
}

TEST_F(PressButtonTest, HitAreaLimitsWherePressesCount) {
    Animations::InstantScope instant;
    RoundButton round;
    prepare(round);
    // Has to follow prepare(), which sets the size to 100 by 40.
    round.resize(40, 40);
    QTest::mouseClick(&round, Qt::LeftButton, {}, QPoint(2, 2));  // corner, outside the circle
    EXPECT_EQ(actions, 0);
    QTest::mouseClick(&round, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(actions, 1);
}

TEST_F(PressButtonTest, PressAnimatesWithTheSpringAndSettles) {
    QTest::mousePress(button.get(), Qt::LeftButton, {}, inside);
    EXPECT_DOUBLE_EQ(button->currentScale(), 1.0);  // moves only with time
    time.advance(0.05);
    AnimationDriver::shared().tick();
    const double partway = button->currentScale();
    EXPECT_LT(partway, 1.0);
    // The spring may swing slightly past 0.95, so the lower bound leaves 0.02 for overshoot.
    EXPECT_GT(partway, 0.95 - 0.02);
    // Stops after 120 frames, two seconds of virtual time, so a spring that never settles fails
    // the checks below instead of looping forever.
    for (int i = 0; i < 120 && AnimationDriver::shared().activeCount() > 0; ++i) {
        time.advance(1.0 / 60);
        AnimationDriver::shared().tick();
    }
    EXPECT_DOUBLE_EQ(button->currentScale(), 0.95);
    EXPECT_EQ(AnimationDriver::shared().activeCount(), 0);
    QTest::mouseRelease(button.get(), Qt::LeftButton, {}, inside);
    // The action has run although no frame was ticked since the release: it does not wait for the
    // button to spring back.
    EXPECT_EQ(actions, 1);
}

TEST_F(PressButtonTest, PaintsItsContentScaledAndFadedAsOnePiece) {
    Animations::InstantScope instant;
    button->setPressedOpacity(0.5);
    const QImage resting = drawn(*button);
    // At rest the content reaches the corner at full opacity, which makes the empty rim below a
    // result of the press.
    EXPECT_EQ(qAlpha(resting.pixel(1, 1)), 255);

    QTest::mousePress(button.get(), Qt::LeftButton, {}, inside);
    const QImage held = drawn(*button);
    // Scaled to 0.95 about the centre: a 2.5-pixel rim at the sides is left
    // empty, and what is drawn is at half opacity.
    EXPECT_EQ(qAlpha(held.pixel(1, 20)), 0);
    // Half of 255 is 127.5, and the tolerance of 2 covers rounding in the blending.
    EXPECT_NEAR(qAlpha(held.pixel(50, 20)), 128, 2);
    QTest::mouseRelease(button.get(), Qt::LeftButton, {}, inside);
}

TEST_F(PressButtonTest, ActionMayDeleteTheButton) {
    Animations::InstantScope instant;
    // A QPointer turns null when its object is destroyed, so it can be checked after the click,
    // when a plain pointer would dangle.
    QPointer<PressButton> watched(button.get());
    // The button is destroyed in the middle of handling its own release, so that handling must not
    // touch the object once the action returns.
    button->setAction([this] { button.reset(); });
    QTest::mouseClick(watched.data(), Qt::LeftButton, {}, inside);
    EXPECT_TRUE(watched.isNull());
}

TEST_F(PressButtonTest, TakesNoKeyboardFocus) { EXPECT_EQ(button->focusPolicy(), Qt::NoFocus); }

TEST_F(PressButtonTest, ActivateRunsTheActionUnlessDisabled) {
    QSignalSpy clicked(button.get(), &PressButton::clicked);
    // Runs the action and emits clicked without any mouse event.
    button->activate();
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(clicked.count(), 1);
    button->setEnabled(false);
    button->activate();
    EXPECT_EQ(actions, 1);
}

TEST_F(PressButtonTest, ASpringOfNoResponseChangesAtOnce) {
    // No InstantScope is held here, so the immediate change comes from the zero response alone.
    button->setPressSpring(0, 1);
    button->setPressedOpacity(0.75);
    QTest::mousePress(button.get(), Qt::LeftButton, {}, inside);
    EXPECT_DOUBLE_EQ(button->currentScale(), 0.95);
    EXPECT_DOUBLE_EQ(button->currentOpacity(), 0.75);
    // The press must set the values directly and leave no animation registered with the driver.
    EXPECT_EQ(AnimationDriver::shared().activeCount(), 0);
    QTest::mouseRelease(button.get(), Qt::LeftButton, {}, inside);
    EXPECT_DOUBLE_EQ(button->currentOpacity(), 1);
}
