/*
 * Checks the handle demonstration in two layers: a timeline that turns a wall-clock moment into a
 * phase of a 5.2 second loop and that phase into a frame, and the widget that shows the frame. The
 * widget takes its phase from the wall clock, so the tests move virtual time with at(), which also
 * ticks the widget, before they read rectangles, scale and opacities. A still demonstration
 * ignores the clock and holds one open frame.
 */
#include "onboarding/HandleDemo.h"
#include "onboarding/HandleDemoTimeline.h"
#include "platform/VirtualTime.h"
#include "ui/Animations.h"

#include <QAccessible>

#include <gtest/gtest.h>

namespace {

TEST(HandleDemoTimeline, TheLoopAtItsBoundaries) {
    struct Row {
        double t;
        bool pressed;
        bool open;
        int highlight;
    };
    const std::vector<Row> rows = {
        {0.0, false, false, -1},  {1.05, false, false, -1}, {1.06, true, false, -1}, {1.29, true, false, -1},
        {1.3, false, false, -1},  {1.31, false, true, 0},   {1.9, false, true, 0},   {2.69, false, true, 0},
        {2.7, false, true, 1},    {3.49, false, true, 1},   {3.5, false, true, 2},   {4.3, false, true, 2},
        {4.31, false, true, 3},   {4.69, false, true, 3},   {4.7, false, false, -1}, {5.19, false, false, -1},
    };
    for (const Row& row : rows) {
        const HandleDemoFrame frame = HandleDemoTimeline::frameAt(row.t, false);
        EXPECT_EQ(frame.pressed, row.pressed) << "t = " << row.t;
        EXPECT_EQ(frame.open, row.open) << "t = " << row.t;
        EXPECT_EQ(frame.highlight, row.highlight) << "t = " << row.t;
    }
    // The still frame: the open column with the first action, whatever t.
    for (const double t : {0.0, 1.2, 4.9}) {
        const HandleDemoFrame still = HandleDemoTimeline::frameAt(t, true);
        EXPECT_TRUE(still.open);
        EXPECT_FALSE(still.pressed);
        EXPECT_EQ(still.highlight, 0);
        EXPECT_EQ(still.t, 2.0);
    }
}

// Seven whole loops plus 1300 ms leave 1.3. For 400 ms before the reference the answer is 5.2 -
// 0.4 = 4.8, so the remainder has to be wrapped into the loop: a plain fmod would keep the minus
// sign and give -0.4.
TEST(HandleDemoTimeline, ThePhaseComesFromTheWallClockCountedFrom2001) {
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_DOUBLE_EQ(HandleDemoTimeline::loopTime(reference), 0);
    EXPECT_NEAR(HandleDemoTimeline::loopTime(reference.addMSecs(5200LL * 7 + 1300)), 1.3, 1e-9);
    EXPECT_NEAR(HandleDemoTimeline::loopTime(reference.addMSecs(-400)), 4.8, 1e-9) << "before 2001 too";
    // Two demonstrations at the same moment are in the same phase.
    const QDateTime now(QDate(2026, 3, 4), QTime(5, 6, 7, 890), Qt::UTC);
    EXPECT_EQ(HandleDemoTimeline::loopTime(now), HandleDemoTimeline::loopTime(QDateTime(now)));
}

// The demonstration's picture over a 440 by 560 preview.
class HandleDemoTest : public ::testing::Test {
protected:
    // The wall clock `t` seconds into a loop.
    void at(double t) {
        // Virtual time is moved forward, so the distance to the wanted phase is made positive
        // before the remainder is taken. From phase 4.8 to t = 0.5 that is 0.5 - 4.8 + 10.4 = 6.1,
        // which leaves 0.9, and 4.8 + 0.9 = 5.7 is phase 0.5 of the next loop.
        const double into = HandleDemoTimeline::loopTime(time.wallNow());
        time.advance(std::fmod(t - into + 2 * HandleDemoTimeline::loop, HandleDemoTimeline::loop));
        demo.tick();
    }
    Animations::InstantScope instant;
    // Members are built in this order and destroyed in reverse, so the clock and its scope exist
    // before the demonstration and outlive it.
    VirtualTime time;
    VirtualTime::Scope scope{time};
    HandleDemo demo{{"shuffle", "arrow.uturn.backward", "livephoto", "slider.horizontal.3"},
                    {"New wallpaper", "Previous wallpaper", "Still · click to animate", "Open editor"}};
    HandleDemo& make(Edge edge) {
        // The expected positions follow from this size: the column is centred at 560 / 2 = 280,
        // and on the right side it ends at 440 - 14 = 426.
        demo.resize(440, 560);
        demo.setEdge(edge);
        demo.setStill(false);
        return demo;
    }
};

TEST_F(HandleDemoTest, TheColumnSits14PointsInAndItsBubblesOpenTowardTheMiddle) {
    for (const Edge edge : {Edge::left, Edge::right}) {
        SCOPED_TRACE(edge == Edge::left ? "left" : "right");
        make(edge);
        at(2.0);
        const QRectF column = demo.columnRect();
        EXPECT_EQ(column.size(), QSizeF(44, 180));
        EXPECT_EQ(column.center().y(), 280);
        const QRectF cell = demo.cellRect(0);
        const QRectF bubble = demo.bubbleRect(0);
        EXPECT_EQ(bubble.height(), 24);
        EXPECT_EQ(bubble.center().y(), cell.center().y());
        if (edge == Edge::left) {
            EXPECT_EQ(column.left(), 14);
            EXPECT_EQ(bubble.left(), cell.left() + 44);
        } else {
            // QRectF::right() is left plus width, without the one-pixel offset of QRect, so the
            // mirrored positions compare exactly.
            EXPECT_EQ(column.right(), 440 - 14);
            EXPECT_EQ(bubble.right(), cell.right() - 44);
        }
        EXPECT_GT(demo.bubbleOpacity(0), 0.99);
        EXPECT_EQ(demo.bubbleOpacity(1), 0);
    }
}

// The times fall inside the phases that the timeline test pins down: closed at 0.5, pressed at
// 1.2, open with action 1 at 3.0, action 3 at 4.5 and closed again at 5.0.
TEST_F(HandleDemoTest, PressedClosedOpenAndHighlightedAsTheLoopRuns) {
    make(Edge::left);
    at(0.5);
    EXPECT_EQ(demo.columnRect().size(), QSizeF(44, 44)) << "closed: a circle around the handle";
    EXPECT_EQ(demo.columnScale(), 1);
    at(1.2);
    EXPECT_EQ(demo.columnScale(), 0.9);
    at(3.0);
    EXPECT_EQ(demo.columnScale(), 1);
    EXPECT_EQ(demo.columnRect().height(), 180);
    EXPECT_EQ(demo.frame().highlight, 1);
    EXPECT_GT(demo.bubbleOpacity(1), 0.99);
    at(4.5);
    EXPECT_EQ(demo.frame().highlight, 3);
    at(5.0);
    EXPECT_EQ(demo.columnRect().height(), 44);
    for (int i = 0; i < HandleDemo::actionCount; ++i)
        EXPECT_EQ(demo.bubbleOpacity(i), 0);
}

TEST_F(HandleDemoTest, AssistiveTechnologyHearsOneElementThatNamesTheActions) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&demo);
    ASSERT_NE(a, nullptr);
    // The spoken name is a sentence of its own. It says "still or animated" where the bubble given
    // to the constructor says "Still · click to animate".
    EXPECT_EQ(a->text(QAccessible::Name),
              QStringLiteral("The handle opening into its quick actions: new wallpaper, previous wallpaper, still or "
                             "animated, open editor"));
    EXPECT_EQ(a->childCount(), 0);
    EXPECT_TRUE(a->actionInterface() == nullptr || a->actionInterface()->actionNames().isEmpty());
}

TEST_F(HandleDemoTest, ItAsksForFramesOnlyWhileShownAndNotStill) {
    make(Edge::left);
    EXPECT_FALSE(demo.isTicking()) << "not shown";
    demo.show();
    EXPECT_TRUE(demo.isTicking());
    // Turning still on while shown must stop the frame requests and leave the column open, and
    // turning it off must start them again without another show().
    demo.setStill(true);
    EXPECT_FALSE(demo.isTicking());
    EXPECT_TRUE(demo.frame().open);
    demo.setStill(false);
    EXPECT_TRUE(demo.isTicking());
    demo.hide();
    EXPECT_FALSE(demo.isTicking());
}

}  // namespace
