/*
 * Sends mouse, key and accessibility input to the editor's small controls and checks how often
 * their actions run, where their springs stand and which pixels they draw. Tests that watch a
 * spring move install a virtual clock and step it by hand: advancing the clock moves nothing until
 * the shared animation driver is ticked. Tests that need just the end state hold an InstantScope
 * instead, so a change is complete as soon as it is made.
 */
#include "ControlTestSupport.h"
#include "editor/controls/IconButton.h"
#include "editor/controls/Press.h"
#include "editor/controls/SmallButton.h"
#include "editor/controls/ToggleRow.h"
#include "platform/VirtualTime.h"
#include "shell/BrandMark.h"
#include "ui/AnimationDriver.h"
#include "ui/Animations.h"

#include <QTest>

#include <memory>

namespace {

// Returns void because ASSERT_TRUE leaves the function it stands in with a plain return.
template <class W>
void showAndWait(W& widget) {
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
}

// Steps sixty frames a second until no animation is active. The limit of 300 steps, five virtual
// seconds, keeps a spring that does not come to rest from hanging the test; the exact comparison
// after the call then fails instead.
void settle(VirtualTime& time) {
    for (int i = 0; i < 300 && AnimationDriver::shared().activeCount() > 0; ++i) {
        time.advance(1.0 / 60);
        AnimationDriver::shared().tick();
    }
}

}  // namespace

TEST(Press, ShrinksOnTheStyleSpringAndAnswersKeysAndAssistiveTechnology) {
    VirtualTime time;
    VirtualTime::Scope scope(time);
    int presses = 0;
    Press press;
    press.resize(80, 40);
    press.setAction([&] { ++presses; });
    press.setAccessibleName(QStringLiteral("Apply to desktop"));
    showAndWait(press);

    QTest::mousePress(&press, Qt::LeftButton, {}, QPoint(40, 20));
    // Long enough for the spring to have started, so the scale must already be below 1.
    time.advance(0.05);
    AnimationDriver::shared().tick();
    EXPECT_LT(press.currentScale(), 1.0);
    settle(time);
    // Compared as equal, not as near: a settled spring has to land on its target.
    EXPECT_DOUBLE_EQ(press.currentScale(), Press::pressedScale);
    QTest::mouseRelease(&press, Qt::LeftButton, {}, QPoint(40, 20));
    settle(time);
    EXPECT_DOUBLE_EQ(press.currentScale(), 1.0);
    EXPECT_EQ(presses, 1);

    EXPECT_EQ(press.focusPolicy(), Qt::TabFocus);
    // Space and Return each press once, which takes the count from 1 to 3. The accessible press
    // below makes it 4.
    QTest::keyClick(&press, Qt::Key_Space);
    QTest::keyClick(&press, Qt::Key_Return);
    EXPECT_EQ(presses, 3);

    QAccessibleInterface* interface = accessibleOf(&press);
    EXPECT_EQ(interface->text(QAccessible::Name), QStringLiteral("Apply to desktop"));
    EXPECT_EQ(actionsOf(&press), QStringList{QAccessibleActionInterface::pressAction()});
    doAction(&press, QAccessibleActionInterface::pressAction());
    EXPECT_EQ(presses, 4);
    // A disabled control must ignore assistive technology as well as keys, so the count stays at
    // 4.
    press.setEnabled(false);
    doAction(&press, QAccessibleActionInterface::pressAction());
    QTest::keyClick(&press, Qt::Key_Space);
    EXPECT_EQ(presses, 4);
}

TEST(IconButton, DisabledIsFaintAndRunsNothing) {
    Animations::InstantScope instant;
    int actions = 0;
    QWidget parent;
    auto* button = new IconButton(QStringLiteral("arrow.uturn.backward"), QStringLiteral("Undo"), 26,
                                  [&] { ++actions; }, &parent);
    showAndWait(parent);
    const QPoint centre(13, 13);
    // Samples the disc near its left edge at mid height. On a black ground the lightness scales
    // with the opacity, so the disabled value can be predicted from this one by a multiplication;
    // the tolerance of 2 absorbs rounding to whole levels.
    const int enabledDisc = lightness(drawnOnDark(*button, Qt::black).pixel(4, 13));

    parent.setEnabled(false);  // disabled from outside, as the editor does
    QTest::mouseClick(button, Qt::LeftButton, {}, centre);
    doAction(button, QAccessibleActionInterface::pressAction());
    EXPECT_EQ(actions, 0);
    const int disabledDisc = lightness(drawnOnDark(*button, Qt::black).pixel(4, 13));
    EXPECT_NEAR(disabledDisc, enabledDisc * IconButton::disabledOpacity, 2);

    parent.setEnabled(true);
    // This point is inside the 26 by 26 widget but about 17 from its centre, beyond the disc's
    // radius of at most 13.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(1, 1));  // outside the disc
    EXPECT_EQ(actions, 0);
    QTest::mouseClick(button, Qt::LeftButton, {}, centre);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(accessibleOf(button)->text(QAccessible::Name), QStringLiteral("Undo"));
}

TEST(IconButton, DiscBrightensWhileHovered) {
    Animations::InstantScope instant;
    IconButton button(QStringLiteral("xmark"), QStringLiteral("Close"), 26, [] {});
    showAndWait(button);
    const int resting = lightness(drawnOnDark(button, Qt::black).pixel(4, 13));
    sendEnter(&button);
    const int hovered = lightness(drawnOnDark(button, Qt::black).pixel(4, 13));
    // On black, 0.07 of full lightness is about 18 and 0.13 about 33, so a tolerance of 2 cannot
    // mistake one state for the other.
    EXPECT_NEAR(resting, 0.07 * 255, 2);
    EXPECT_NEAR(hovered, 0.13 * 255, 2);
}

TEST(ToggleRow, AClickFlipsTheBindingAndTheSwitchSpringsOver) {
    VirtualTime time;
    VirtualTime::Scope scope(time);
    bool on = false;
    // The row holds no value of its own here: it reads and writes the local variable, which is
    // declared first and so outlives it.
    ToggleRow row(QStringLiteral("Invert"), Binding<bool>([&] { return on; }, [&](const bool& v) { on = v; }));
    row.resize(200, ToggleRow::fixedHeight);
    showAndWait(row);
    EXPECT_DOUBLE_EQ(row.knobPosition(), 0);

    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(20, 14));  // anywhere on the row
    EXPECT_TRUE(on);
    // Catches the knob on its way: past 0.2, so it has moved, and short of 1, so it did not jump.
    time.advance(0.08);
    AnimationDriver::shared().tick();
    EXPECT_GT(row.knobPosition(), 0.2);
    EXPECT_LT(row.knobPosition(), 1);
    settle(time);
    EXPECT_DOUBLE_EQ(row.knobPosition(), 1);

    // A change from elsewhere moves the switch once refreshed.
    on = false;
    // Assigning the variable tells nobody, so the row learns of the change through this call.
    row.refresh();
    settle(time);
    EXPECT_DOUBLE_EQ(row.knobPosition(), 0);
}

TEST(ToggleRow, AssistiveTechnologyReadsOnAndOffAndToggles) {
    Animations::InstantScope instant;
    // The row and this variable work on one stored value, which is how on.get() sees a toggle made
    // through the row.
    auto on = Binding<bool>::stored(true);
    ToggleRow row(QStringLiteral("Invert"), on);
    showAndWait(row);
    QAccessibleInterface* interface = accessibleOf(&row);
    EXPECT_EQ(interface->text(QAccessible::Name), QStringLiteral("Invert"));
    EXPECT_EQ(interface->text(QAccessible::Value), QStringLiteral("On"));
    EXPECT_TRUE(interface->state().checkable);
    EXPECT_TRUE(interface->state().checked);
    doAction(&row, QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(on.get());
    EXPECT_EQ(interface->text(QAccessible::Value), QStringLiteral("Off"));
    EXPECT_FALSE(interface->state().checked);
}

TEST(SmallButton, DimsAtOnceWhileHeldAndIsAsWideAsItsTitle) {
    VirtualTime time;
    VirtualTime::Scope scope(time);
    int actions = 0;
    SmallButton button(QStringLiteral("Save"), true, [&] { ++actions; });
    button.resize(button.sizeHint());
    showAndWait(button);
    EXPECT_EQ(button.height(), SmallButton::fixedHeight);
    // Not shown, since the size hint is all that is compared.
    SmallButton longer(QStringLiteral("From photo"), false, {});
    EXPECT_GT(longer.sizeHint().width(), button.sizeHint().width());

    // Filled: brand red behind cream text.
    const QImage image = drawnOnDark(button);
    EXPECT_EQ(image.pixel(3, 13), Color::brand().rgb());

    // The clock is not advanced in this test, so the exact pressed opacity can come only from a
    // direct change. The scale stays at 1, unlike that of Press.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_DOUBLE_EQ(button.currentOpacity(), SmallButton::pressedOpacity);  // no animation
    EXPECT_DOUBLE_EQ(button.currentScale(), 1);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_DOUBLE_EQ(button.currentOpacity(), 1);
    EXPECT_EQ(actions, 1);
}
