/*
 * Checks the tip that a hovered button shows: when it appears and goes, where it hangs and how it
 * fades. The tests drive a real IconButton with simulated enter, leave and click events, move
 * virtual time past the delay by hand, then ask the button's HoverLabel and its HoverTip for their
 * state. Time stands still unless a test advances it, so the delay can be pinned to a hundredth of
 * a second. Animations are instant except in the fade test, which turns them back on for itself.
 */
#include "ControlTestSupport.h"
#include "editor/controls/HoverLabel.h"
#include "editor/controls/IconButton.h"
#include "platform/VirtualTime.h"
#include "ui/AnimationDriver.h"
#include "ui/Animations.h"

#include <QTest>

#include <memory>

namespace {

// An editor-like host: a 26-point header row with a button near its right
// end, and a bright preview below it added after the header, so that it
// covers whatever the header's children would draw beyond the header.
class HoverLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<QWidget>();
        host->resize(300, 200);
        HoverLabel::setTipHost(host.get());
        header = new QWidget(host.get());
        header->setGeometry(0, 0, 300, 26);
        button = new IconButton(QStringLiteral("xmark"), QStringLiteral("Close"), 26, [this] { ++actions; }, header);
        button->move(200, 0);
        preview = new QWidget(host.get());
        preview->setGeometry(0, 26, 300, 174);
        preview->setAutoFillBackground(true);
        QPalette colours = preview->palette();
        colours.setColor(QPalette::Window, QColor(230, 180, 60));
        preview->setPalette(colours);
        host->show();
        // A fatal failure in SetUp keeps the test body from running, so no test uses the label
        // while it is still null.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        label = button->hoverLabel();
    }

    // Members are destroyed in reverse order, so the host and its widgets go while virtual time
    // and the animation scope are still in force.
    VirtualTime time;
    VirtualTime::Scope scope{time};
    Animations::InstantScope instant;
    std::unique_ptr<QWidget> host;
    QWidget* header = nullptr;
    QWidget* preview = nullptr;
    IconButton* button = nullptr;
    HoverLabel* label = nullptr;
    int actions = 0;
};

}  // namespace

TEST_F(HoverLabelTest, TipShowsAfterTheDelayAndGoesOnLeaving) {
    sendEnter(button);
    EXPECT_TRUE(label->isPending());
    // The two steps bracket the delay: nothing at 0.44 s, shown once 0.45 s have passed.
    time.advance(0.44);
    EXPECT_FALSE(label->isShown());
    time.advance(0.01);
    EXPECT_TRUE(label->isShown());
    ASSERT_NE(label->tip(), nullptr);
    EXPECT_TRUE(label->tip()->isVisible());
    EXPECT_EQ(label->tip()->text(), QStringLiteral("Close"));
    QAccessibleInterface* tip = accessibleOf(label->tip());
    EXPECT_EQ(tip->role(), QAccessible::ToolTip);
    EXPECT_EQ(tip->text(QAccessible::Name), QStringLiteral("Close"));

    sendLeave(button);
    EXPECT_FALSE(label->isShown());
    EXPECT_FALSE(label->tip()->isVisible());
}

TEST_F(HoverLabelTest, LeavingEarlyShowsNothing) {
    sendEnter(button);
    time.advance(0.3);
    sendLeave(button);
    time.advance(5);
    EXPECT_FALSE(label->isShown());
    // The tip widget is made no earlier than its first showing, so a hover cut short at 0.3 s
    // leaves the pointer null.
    EXPECT_EQ(label->tip(), nullptr);
}

TEST_F(HoverLabelTest, AClickHidesTheTipAndStillRunsTheAction) {
    sendEnter(button);
    time.advance(0.5);
    ASSERT_TRUE(label->isShown());
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(13, 13));
    EXPECT_FALSE(label->isShown());
    EXPECT_EQ(actions, 1);
    time.advance(5);
    EXPECT_FALSE(label->isShown());  // not again until the pointer comes back

    // A click while waiting cancels the showing too.
    sendLeave(button);
    // Entering again starts a fresh wait; without it the earlier click would still hold the tip
    // back and the next check would prove nothing.
    sendEnter(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(13, 13));
    time.advance(1);
    EXPECT_FALSE(label->isShown());
}

TEST_F(HoverLabelTest, TheTipHangsBelowTheHeaderOverWhatFollows) {
    sendEnter(button);
    time.advance(0.5);
    HoverTip* tip = label->tip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->parentWidget(), host.get());
    const QRectF capsule = tip->capsule();
    EXPECT_DOUBLE_EQ(capsule.top(), HoverLabel::drop);
    EXPECT_DOUBLE_EQ(capsule.height(), HoverTip::capsuleHeight);
    // The capsule is in the host's coordinates: the button starts at 200 and is 26 wide, so its
    // middle is 200 + 13 = 213.
    EXPECT_NEAR(capsule.center().x(), 213, 0.5);  // centred on the button
    EXPECT_GT(capsule.bottom(), header->geometry().bottom());

    // Drawn over the preview: the capsule's middle is dark grey, not the
    // preview's colour.
    const QImage image = drawnOnDark(*host);
    const QRgb middle = image.pixel(capsule.center().toPoint() + QPoint(0, 6));
    EXPECT_LT(lightness(middle), 60) << std::hex << middle;
}

TEST_F(HoverLabelTest, TheTipStaysInsideTheHostAndFollowsItsWidget) {
    button->move(280, 0);  // half past the host's right edge
    label->setText(QStringLiteral("A rather long tip text"));
    sendEnter(button);
    time.advance(0.5);
    HoverTip* tip = label->tip();
    ASSERT_NE(tip, nullptr);
    // The tip keeps 4 points from the host's edge, so in a host 300 wide it ends at 296 or before.
    EXPECT_LE(tip->capsule().right(), host->width() - 4 + 0.01);

    header->move(0, 40);  // the header's parent scrolls
    EXPECT_DOUBLE_EQ(tip->capsule().top(), 40 + HoverLabel::drop);
}

TEST_F(HoverLabelTest, HidingTheWidgetHidesItsTip) {
    sendEnter(button);
    time.advance(0.5);
    ASSERT_TRUE(label->tip()->isVisible());
    // Only the parent is hidden; the button gets its hide event through Qt's visibility rules, and
    // that must be enough.
    header->hide();
    EXPECT_FALSE(label->isShown());
    EXPECT_FALSE(label->tip()->isVisible());
}

TEST_F(HoverLabelTest, TheTipFadesInOverAShortEaseOut) {
    // Overrides the fixture's instant scope until the end of this test.
    Animations::InstantScope animated(false);
    sendEnter(button);
    time.advance(0.45);
    HoverTip* tip = label->tip();
    ASSERT_NE(tip, nullptr);
    EXPECT_DOUBLE_EQ(tip->presence(), 0);
    time.advance(0.06);
    AnimationDriver::shared().tick();
    EXPECT_GT(tip->presence(), 0.5);  // ease-out: more than half way at half time
    EXPECT_LT(tip->presence(), 1);
    time.advance(0.1);
    AnimationDriver::shared().tick();
    EXPECT_DOUBLE_EQ(tip->presence(), 1);
}
