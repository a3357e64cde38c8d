/*
 * Drives the onboarding controls as a user or assistive technology would and checks the bound
 * values, the geometry and the accessible state that result. A control is built over a Binding, a
 * click or an accessible action writes through it, and the test reads the same Binding back. Tests
 * that look at end positions hold an InstantScope so that changes land at once. The sliding test
 * uses virtual time instead and has to tick the animation driver after each advance.
 */
#include "onboarding/Segmented.h"
#include "onboarding/SettingRow.h"
#include "onboarding/Switch.h"
#include "onboarding/TextBlock.h"
#include "platform/VirtualTime.h"
#include "ui/AnimationDriver.h"
#include "ui/Animations.h"

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

namespace {

enum class Side { left, right };

struct Picker {
    // Declared before the control because members are initialised in this order and the control is
    // built from it. What the control writes can be read back through this member.
    Binding<Side> selection = Binding<Side>::stored(Side::left);
    Segmented<Side> control{{{QStringLiteral("Left"), Side::left}, {QStringLiteral("Right"), Side::right}},
                            selection};
    Picker() {
        control.resize(300, control.sizeHint().height());
        control.show();
    }
};

// Asks the accessibility interface and not the control, so it checks what a screen reader would be
// told about the segment.
bool selectedForAssistiveTechnology(QWidget* segment) {
    return QAccessible::queryAccessibleInterface(segment)->state().selected;
}

TEST(Segmented, AClickWritesItsValueAndTheSelectionFollowsTheBinding) {
    // Without this scope the pill would still be at its old place right after the click, and the
    // comparison with the second segment would fail.
    Animations::InstantScope instant;
    Picker picker;
    EXPECT_EQ(picker.control.selectedIndex(), 0);
    EXPECT_EQ(picker.control.pillRect(), picker.control.segmentRect(0));
    EXPECT_EQ(picker.control.height(), 40) << "34 high with 3 points of track around";
    // Full width: the segments share the track equally.
    EXPECT_EQ(picker.control.segmentRect(0).width(), picker.control.segmentRect(1).width());

    QTest::mouseClick(picker.control.segment(1), Qt::LeftButton);
    EXPECT_EQ(picker.selection.get(), Side::right);
    EXPECT_EQ(picker.control.selectedIndex(), 1);
    EXPECT_EQ(picker.control.pillRect(), picker.control.segmentRect(1));
    EXPECT_FALSE(selectedForAssistiveTechnology(picker.control.segment(0)));
    EXPECT_TRUE(selectedForAssistiveTechnology(picker.control.segment(1)));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(picker.control.segment(1))->text(QAccessible::Name),
              QStringLiteral("Right"));

    // Changed elsewhere: refresh shows it.
    picker.selection.set(Side::left);
    // The value was changed behind the control's back, so it is asked to read the binding again. A
    // click needs no such call.
    picker.control.refresh(false);
    EXPECT_EQ(picker.control.selectedIndex(), 0);
    // Assistive technology's press chooses too.
    QAccessibleInterface* right = QAccessible::queryAccessibleInterface(picker.control.segment(1));
    right->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(picker.selection.get(), Side::right);
}

// 30 matches none of 60, 1440 and 0, so the index is -1 and the pill is empty. 0 is a real option
// here and must not be mistaken for a missing choice. Clicking it later shows the pill at once,
// although it had no earlier place to slide from.
TEST(Segmented, NoSegmentIsSelectedWhenNoOptionMatches) {
    Animations::InstantScope instant;
    Binding<int> minutes = Binding<int>::stored(30);
    Segmented<int> control({{QStringLiteral("Hourly"), 60}, {QStringLiteral("Daily"), 1440}, {QStringLiteral("Never"), 0}},
                           minutes, {}, true);
    EXPECT_EQ(control.selectedIndex(), -1);
    EXPECT_TRUE(control.pillRect().isEmpty());
    // Compact: natural widths, 28 high.
    EXPECT_EQ(control.sizeHint().height(), 34);
    control.resize(control.sizeHint());
    EXPECT_LT(control.segmentRect(1).width(), control.segmentRect(0).width()) << "Daily is narrower than Hourly";
    control.segment(2)->click();
    EXPECT_EQ(minutes.get(), 0);
    EXPECT_EQ(control.pillRect(), control.segmentRect(2));
}

TEST(Segmented, ThePillSlidesWithASpringToTheNewSegment) {
    VirtualTime time;
    // Puts the virtual clock in charge for this test, so the pill moves only when the time is
    // advanced and the driver is ticked.
    VirtualTime::Scope scope(time);
    Picker picker;
    const QRectF from = picker.control.segmentRect(0);
    const QRectF to = picker.control.segmentRect(1);
    picker.control.segment(1)->click();
    EXPECT_EQ(picker.control.pillRect(), from) << "it starts where it was";
    time.advance(0.1);
    AnimationDriver::shared().tick();
    const qreal x = picker.control.pillRect().x();
    // After 0.1 seconds the pill must be strictly between both ends, which rules out a jump as
    // well as a pill that never started.
    EXPECT_GT(x, from.x());
    EXPECT_LT(x, to.x());
    time.advance(1.0);
    AnimationDriver::shared().tick();
    // A spring closes in on its target gradually, so after 1.1 seconds the test allows half a
    // point and does not ask for an exact match.
    EXPECT_NEAR(picker.control.pillRect().x(), to.x(), 0.5);
}

TEST(Switch, AClickFlipsTheBindingAndItReadsOutOnOrOff) {
    Animations::InstantScope instant;
    Binding<bool> on = Binding<bool>::stored(false);
    Switch toggle(on, QStringLiteral("Open at login"));
    toggle.show();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&toggle);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Open at login"));
    EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("Off"));
    EXPECT_EQ(toggle.size(), QSize(38, 22));
    // The knob's position runs from 0 for off to 1 for on.
    EXPECT_EQ(toggle.knobPosition(), 0);

    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_TRUE(on.get());
    EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("On"));
    EXPECT_TRUE(a->state().checked);
    EXPECT_EQ(toggle.knobPosition(), 1);

    a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(on.get());
    // A press that ends outside does nothing.
    QTest::mousePress(&toggle, Qt::LeftButton);
    // The switch is 38 by 22, so the point (60, 40) lies outside it in both directions. The
    // binding was false before the press, so a release that counted would have turned it on.
    QTest::mouseRelease(&toggle, Qt::LeftButton, {}, QPoint(60, 40));
    EXPECT_FALSE(on.get());
}

TEST(SettingRow, TitleDetailAndTheAccessoryAtTheTrailingEnd) {
    auto* accessory = new Switch(Binding<bool>::stored(false), QStringLiteral("Open at login"));
    SettingRow row(QStringLiteral("Open at login"), QStringLiteral("The ladle is there when your computer starts."),
                   accessory);
    row.resize(352, row.sizeHint().height());
    row.show();
    // QRect::right is the last column inside the rectangle, so in a row 352 wide an accessory
    // flush with the edge ends at 351.
    EXPECT_EQ(accessory->geometry().right(), 351);
    EXPECT_EQ(row.titleText()->geometry().top(), 14);
    // The last pixel row is height - 1, and the distance from the detail text's bottom to it
    // mirrors the 14 above the title.
    EXPECT_EQ(row.height() - 1 - row.detailText()->geometry().bottom(), 14);
    // The detail text has to stop more than 8 points before the accessory, so a long sentence
    // cannot run into the switch.
    EXPECT_LT(row.detailText()->geometry().right(), accessory->geometry().left() - 8);
}

}  // namespace
