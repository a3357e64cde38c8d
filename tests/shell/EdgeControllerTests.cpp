/*
 * Checks how the controller of an edge panel moves between a small handle, a column of quick
 * actions and an open editor. The tests drive it through a fixture that holds a scripted pointer,
 * a hand-driven clock, a settings store and a screen rectangle, then read back the mode, the hover
 * state and the panel's geometry. A panel needs an installed controller and a screen, and a test
 * that changes the edge on the store calls rebuildPanel() before it reads positions. Delays such
 * as the 0.9 s collapse are played by advancing the clock, so the order of moves and time steps
 * matters.
 */
#include "EdgeTestSupport.h"

#include "platform/AppPresence.h"
#include "shell/EdgeRoot.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

using Mode = EdgeState::Mode;

// A screen and an edge with the geometry they must give. panelHeight is the height left for the
// editor, 40 less than the frame: 760 gives 720, 600 gives 560, and the smallest frame of 40 gives
// 0.
struct RebuildCase {
    QRect visible;
    Edge edge;
    QRect panel;
    qreal panelHeight;
};

}  // namespace

// The frame is 372 wide, between 40 and 760 high, and centred on the screen's height. On a 900
// high screen its top is (900 - 760) / 2 = 70; on the 30 high one it is 50 + (30 - 40) / 2 = 45,
// so it overhangs by 5 at both ends. On the right edge x is the screen's right side less 372, as
// in 1440 - 372 = 1068.
TEST_F(EdgeFixture, RebuildPlacesThePanelOnTheFirstScreensEdge) {
    const RebuildCase cases[] = {
        {QRect(0, 0, 1440, 900), Edge::left, QRect(0, 70, 372, 760), 720},
        {QRect(0, 0, 1440, 900), Edge::right, QRect(1068, 70, 372, 760), 720},
        {QRect(0, 24, 1280, 600), Edge::left, QRect(0, 24, 372, 600), 560},
        {QRect(0, 24, 1280, 600), Edge::right, QRect(908, 24, 372, 600), 560},
        // A screen that starts right of another, under a top bar.
        {QRect(1920, 30, 2560, 1410), Edge::right, QRect(4108, 355, 372, 760), 720},
        // Too short for an editor: no negative height.
        {QRect(100, 50, 800, 30), Edge::left, QRect(100, 45, 372, 40), 0},
    };
    make().setInstalled(true);
    for (const RebuildCase& c : cases) {
        // Screen and edge are both set before the rebuild. One controller runs through the whole
        // table, so a value kept from the row before would show up as a wrong frame.
        visible = c.visible;
        store.setEdge(c.edge);
        controller->rebuildPanel();
        ASSERT_TRUE(controller->panel());
        EXPECT_EQ(controller->panel()->frame(), c.panel) << c.visible.width() << "x" << c.visible.height();
        EXPECT_EQ(controller->state().panelHeight(), c.panelHeight);
    }
}

// Expected values are screen coordinates on the 1440 x 900 screen, where the frame starts at y 70.
// The handle is centred on the frame (70 + 380 = 450, less 18 is 432), and the column starts 6
// above and 6 outside it, so the handle does not move when the column opens. The right edge
// mirrors the left: 372 - 12 - 36 = 324 for the handle.
TEST_F(EdgeFixture, ModeRectanglesOnTheScreen) {
    struct Case {
        Edge edge;
        Mode mode;
        QRectF expected;
    };
    const Case cases[] = {
        {Edge::left, Mode::handle, QRectF(12, 432, 36, 36)},
        {Edge::left, Mode::quick, QRectF(6, 426, 48, 240)},
        {Edge::left, Mode::open, QRectF(12, 90, 312, 720)},
        {Edge::right, Mode::handle, QRectF(1068 + 324, 432, 36, 36)},
        {Edge::right, Mode::quick, QRectF(1068 + 318, 426, 48, 240)},
        {Edge::right, Mode::open, QRectF(1068 + 48, 90, 312, 720)},
    };
    make().setInstalled(true);
    for (const Case& c : cases) {
        store.setEdge(c.edge);
        controller->rebuildPanel();
        EXPECT_EQ(rectOf(c.mode), c.expected) << int(c.edge) << " " << int(c.mode);
        controller->setMode(c.mode);
        // The panel takes clicks in the mode's rectangle grown by 4 on each side. inputRegion()
        // counts from the frame's corner, so the screen rectangle is moved back by that corner:
        // the left handle's (8, 428, 44, 44) becomes (8, 358, 44, 44).
        const QRect grown = c.expected.adjusted(-4, -4, 4, 4).toAlignedRect();
        EXPECT_EQ(controller->panel()->inputRegion(), QRegion(grown.translated(-controller->panel()->frame().topLeft())));
        // Back to the handle, so that each row starts from the same mode and leaves no open editor
        // to the next rebuild.
        controller->setMode(Mode::handle);
    }
}

TEST_F(EdgeFixture, NothingIsBuiltBeforeInstallOrWithoutAScreen) {
    // Made but not yet installed: an explicit rebuild must do nothing here.
    make().rebuildPanel();
    EXPECT_FALSE(controller->panel());

    // Installed this time, but with no screen to place a panel on.
    visible.reset();
    installed();
    EXPECT_FALSE(controller->panel());
    // The monitors still run, against nothing.
    moveTo(QPoint(20, 450));
    EXPECT_FALSE(controller->state().hovering());
    // Modes work without a panel too: the quick mode can be entered, and a click outside still
    // leads back to the handle.
    controller->setMode(Mode::quick);
    controller->clickOutside();
    EXPECT_EQ(controller->mode(), Mode::handle);
}

// The handle spans x 12 to 48 and y 432 to 468, so the grown rectangle runs from 8 to 52 and from
// 428 to 472. Its top border counts as inside and its bottom border as outside: y = 428 hovers, y
// = 472 does not. The rows at top - 4 and bottom + 4 pin this down.
TEST_F(EdgeFixture, HoverFollowsTheHandleGrownByFourPoints) {
    installed();
    const QRectF handle = rectOf(Mode::handle);  // 12, 432, 36 x 36
    const qreal midY = handle.center().y();
    const std::pair<QPointF, bool> cases[] = {
        {handle.center(), true},
        {QPointF(handle.right() + 3, midY), true},   // 3 points outside
        {QPointF(handle.right() + 5, midY), false},  // 5 points outside
        {QPointF(handle.left() - 3, midY), true},
        {QPointF(handle.left() - 5, midY), false},
        {QPointF(handle.center().x(), handle.top() - 4), true},
        {QPointF(handle.center().x(), handle.bottom() + 3), true},
        {QPointF(handle.center().x(), handle.bottom() + 4), false},
        {QPointF(700, 450), false},
    };
    for (const auto& [point, hovering] : cases) {
        // One controller takes the points in order, so hovering has to be switched off again as
        // well as on.
        moveTo(point);
        EXPECT_EQ(controller->state().hovering(), hovering) << point.x() << "," << point.y();
    }
}

// Pointer events merely schedule a reading; the position is read when the turn's due work runs.
// Three moves must therefore cost one read, and that read sees the last position.
TEST_F(EdgeFixture, PointerEventsOfOneTurnAreReadOnce) {
    installed();
    // Installing may read the pointer too, so the count starts from zero here.
    pointer.reads = 0;
    pointer.moveTo(QPoint(20, 450));
    pointer.moveTo(QPoint(21, 450));
    pointer.moveTo(QPoint(22, 450));
    EXPECT_EQ(pointer.reads, 0);
    time.runDue();
    EXPECT_EQ(pointer.reads, 1);
    EXPECT_TRUE(controller->state().hovering());
}

// Rows are 36 high and start 10 below the handle, so the row is the whole part of (distance - 10)
// / 36. A distance of 45 gives 35 / 36, row 0; 46 gives row 1; 154 gives row 4. At 191 the result
// would be 5, past the last row, although the point is still inside the column, which ends 198
// below the handle.
TEST_F(EdgeFixture, QuickRowsCountFromTheHandlesBottom) {
    installed();
    controller->setMode(Mode::quick);
    const QRectF handle = rectOf(Mode::handle);
    const qreal x = handle.center().x();
    const std::pair<qreal, std::optional<int>> cases[] = {
        {handle.center().y(), std::nullopt},  // on the handle itself
        {handle.bottom() + 9, std::nullopt},
        {handle.bottom() + 10, 0},
        {handle.bottom() + 45, 0},
        {handle.bottom() + 46, 1},
        {handle.bottom() + 10 + 4 * 36, 4},
        {handle.bottom() + 10 + 5 * 36 + 1, std::nullopt},  // below the last row
    };
    for (const auto& [y, row] : cases) {
        moveTo(QPointF(x, y));
        EXPECT_EQ(controller->state().quickHover(), row) << y - handle.bottom();
    }
    // 3 points beside the column still counts; 5 points beside does not.
    const QRectF quick = rectOf(Mode::quick);
    // The column ends at x = 54 and the grown rectangle at 58, so 57 is in and 59 is out. The
    // height, 20 below the handle, belongs to row 0 in both moves.
    moveTo(QPointF(quick.right() + 3, handle.bottom() + 20));
    EXPECT_EQ(controller->state().quickHover(), 0);
    moveTo(QPointF(quick.right() + 5, handle.bottom() + 20));
    EXPECT_EQ(controller->state().quickHover(), std::nullopt);
}

// A collapse needs an entry first and then a departure, and comes 0.9 s after the departure.
// Coming back in time cancels it.
TEST_F(EdgeFixture, LeavingTheColumnCollapsesItUnlessThePointerReturns) {
    installed();
    controller->setMode(Mode::quick);
    const QPointF inside = rectOf(Mode::quick).center();
    const QPoint away(700, 450);

    // Never entered: moving around outside keeps the column.
    moveTo(away);
    time.advance(2);
    EXPECT_EQ(controller->mode(), Mode::quick);

    moveTo(inside);
    EXPECT_TRUE(controller->pointerEntered());
    moveTo(away);
    EXPECT_TRUE(controller->isCollapsePending());
    // 0.5 s is inside the 0.9 s wait. The 2 s that follow would have run it out, had the return
    // not cancelled it.
    time.advance(0.5);
    moveTo(inside);  // back within 0.9 s
    EXPECT_FALSE(controller->isCollapsePending());
    time.advance(2);
    EXPECT_EQ(controller->mode(), Mode::quick);

    moveTo(away);
    // The wait counts from the first move outside: 0.3 + 0.59 = 0.89 s is just too early and 0.91
    // s is past it. If the second move restarted it, the column would still stand at the end.
    time.advance(0.3);
    moveTo(away + QPoint(10, 0));  // a later move does not push the collapse back
    time.advance(0.59);
    EXPECT_EQ(controller->mode(), Mode::quick);
    time.advance(0.02);
    EXPECT_EQ(controller->mode(), Mode::handle);
}

TEST_F(EdgeFixture, CollapseChecksThePointerAgainWhenItFires) {
    installed();
    controller->setMode(Mode::quick);
    moveTo(rectOf(Mode::quick).center());
    // Leaving starts the 0.9 s wait.
    moveTo(QPoint(700, 450));
    // Back inside without an event reaching us (the pointer source missed it).
    pointer.at = rectOf(Mode::quick).center().toPoint();
    // When the wait is over the controller has to ask for the position itself; going by the last
    // event it saw, it would collapse the column under the pointer.
    time.advance(1);
    EXPECT_EQ(controller->mode(), Mode::quick);
}

// A peek shows the column for a set time without the pointer having entered it. Its end starts the
// usual collapse wait, so with the pointer away the column goes after 3.5 + 0.9 = 4.4 s.
TEST_F(EdgeFixture, PeekWithThePointerAwayEndsAfterItsTimePlusTheCollapse) {
    installed();
    moveTo(QPoint(700, 450));
    // Read before the peek starts, so that the stored end can be compared with start + 3.5 on the
    // same clock.
    const double start = time.mediaNow();
    controller->peek(3.5);
    EXPECT_EQ(controller->mode(), Mode::quick);
    ASSERT_TRUE(controller->peekUntil());
    EXPECT_DOUBLE_EQ(*controller->peekUntil(), start + 3.5);

    // During the peek leaving the column does not collapse it, while the
    // hovered row still follows the pointer.
    moveTo(rectOf(Mode::handle).bottomLeft() + QPointF(12, 20));
    EXPECT_EQ(controller->state().quickHover(), 0);
    moveTo(QPoint(700, 450));
    EXPECT_FALSE(controller->isCollapsePending());
    // 0.1 s before the end. A collapse begun when the pointer left would have run out long ago.
    time.advance(3.4);
    EXPECT_EQ(controller->mode(), Mode::quick);

    time.advance(0.1);  // the peek ends
    EXPECT_FALSE(controller->peekUntil());
    EXPECT_TRUE(controller->isCollapsePending());
    time.advance(0.89);
    EXPECT_EQ(controller->mode(), Mode::quick);
    time.advance(0.02);  // 4.4 s after it began
    EXPECT_EQ(controller->mode(), Mode::handle);
}

TEST_F(EdgeFixture, PeekEndingWithThePointerInsideStaysUntilItLeaves) {
    installed();
    controller->peek(3.5);
    moveTo(rectOf(Mode::quick).center());
    // 5 s is more than the 3.5 s of the peek and the 0.9 s of the wait together, so it is the
    // pointer inside that keeps the column.
    time.advance(5);
    EXPECT_EQ(controller->mode(), Mode::quick);
    // Leaving after the peek counts as an ordinary departure, though the pointer came in while the
    // peek was running.
    moveTo(QPoint(700, 450));
    time.advance(0.95);
    EXPECT_EQ(controller->mode(), Mode::handle);
}

// Both peeks leave a timed end behind, and the first one's must not touch the second. Counted from
// the first peek: the second starts at 2 s, the stale end falls at 3.5 s, the real one at 5.5 s
// and the collapse at 6.4 s.
TEST_F(EdgeFixture, AnEarlierPeeksExpiryDoesNotEndALaterPeek) {
    installed();
    moveTo(QPoint(700, 450));
    controller->peek(3.5);
    time.advance(2);
    controller->setMode(Mode::handle);
    EXPECT_FALSE(controller->peekUntil());
    controller->peek(3.5);  // ends 5.5 s after the first began
    time.advance(1.6);      // the first one's time is up
    EXPECT_TRUE(controller->peekUntil());
    EXPECT_FALSE(controller->isCollapsePending());
    // Now at 5.1 s. Had the first peek's end counted, the column would have collapsed at 3.5 + 0.9
    // = 4.4 s.
    time.advance(1.5);
    EXPECT_EQ(controller->mode(), Mode::quick);
    // The 0.4 s bring the clock to the second peek's end at 5.5 s, and 0.91 s then run out the
    // wait.
    time.advance(0.4 + 0.91);
    EXPECT_EQ(controller->mode(), Mode::handle);
}

// A mode change drops what belonged to the former mode: the hovered row, the entry mark, a waiting
// collapse and, on going back to the handle, a running peek.
TEST_F(EdgeFixture, SetModeClearsHoverCollapseAndPeek) {
    installed();
    controller->setMode(Mode::quick);
    moveTo(rectOf(Mode::handle).bottomLeft() + QPointF(12, 20));
    ASSERT_EQ(controller->state().quickHover(), 0);
    moveTo(QPoint(700, 450));
    ASSERT_TRUE(controller->isCollapsePending());

    controller->setMode(Mode::open);
    EXPECT_FALSE(controller->isCollapsePending());
    EXPECT_FALSE(controller->pointerEntered());
    EXPECT_EQ(controller->state().quickHover(), std::nullopt);
    EXPECT_FALSE(controller->state().hovering());
    // Longer than the 0.9 s wait: a collapse left over from the column would close the editor
    // here.
    time.advance(2);
    EXPECT_EQ(controller->mode(), Mode::open);

    controller->peek(3);
    controller->setMode(Mode::quick);  // still quick: the peek stands
    EXPECT_TRUE(controller->peekUntil());
    controller->setMode(Mode::handle);
    EXPECT_FALSE(controller->peekUntil());
}

// A palette edit in progress lives in the store as draft stops. Leaving the open mode for either
// of the other two drops it; entering open, or setting open again while it is open, leaves it
// alone.
TEST_F(EdgeFixture, DraftPaletteIsCancelledOnlyWhenLeavingOpen) {
    installed();
    const std::vector<Rgb> draft{0x112233, 0x445566};
    auto startDraft = [&] {
        store.setStopsBeforeEdit(std::nullopt);
        store.setDraftStops(draft);
    };
    // Begun while the handle shows, so the step from handle to quick is covered too: it does not
    // leave open and must keep the draft.
    startDraft();
    controller->setMode(Mode::quick);
    controller->setMode(Mode::open);
    controller->setMode(Mode::open);
    EXPECT_EQ(store.draftStops(), draft);

    controller->setMode(Mode::quick);
    EXPECT_FALSE(store.draftStops());

    controller->setMode(Mode::open);
    startDraft();
    controller->setMode(Mode::handle);
    EXPECT_FALSE(store.draftStops());
}

TEST_F(EdgeFixture, OnlyTheOpenEditorTakesFocus) {
    installed();
    EXPECT_FALSE(controller->panel()->takesFocus());
    controller->setMode(Mode::quick);
    EXPECT_FALSE(controller->panel()->takesFocus());
    controller->setMode(Mode::open);
    EXPECT_TRUE(controller->panel()->takesFocus());
    controller->setMode(Mode::handle);
    EXPECT_FALSE(controller->panel()->takesFocus());
}

// The signal tells of changes, not of calls: the second setMode(open) changes nothing, so three
// calls give two signals.
TEST_F(EdgeFixture, ModeChangesReachTheShellService) {
    installed();
    QSignalSpy spy(controller.get(), &EdgeService::modeChanged);
    controller->setMode(Mode::open);
    controller->setMode(Mode::open);
    controller->setMode(Mode::handle);
    EXPECT_EQ(spy.count(), 2);
}

// Presses are judged against the current mode's rectangle grown by 4, the same one that takes
// clicks.
TEST_F(EdgeFixture, PressesElsewhereCollapseButNotInsideTheMode) {
    installed();
    controller->setMode(Mode::quick);
    const QRectF quick = rectOf(Mode::quick);
    // Inside the grown rectangle the press is the panel's own.
    pointer.press(QPointF(quick.right() + 2, quick.center().y()).toPoint());
    EXPECT_EQ(controller->mode(), Mode::quick);
    pointer.press(QPoint(900, 300));
    EXPECT_EQ(controller->mode(), Mode::handle);

    pointer.press(QPoint(900, 300));  // in handle mode nothing happens
    EXPECT_EQ(controller->mode(), Mode::handle);

    controller->setMode(Mode::open);
    pointer.press(rectOf(Mode::open).center().toPoint());
    EXPECT_EQ(controller->mode(), Mode::open);
    pointer.press(QPoint(1200, 300));
    EXPECT_EQ(controller->mode(), Mode::handle);
}

// Any visible window of the program under the press keeps the panel as it is, and so does an open
// popup, wherever the press lands.
TEST_F(EdgeFixture, PressesOnOurOwnWindowsAndPopupsAreNotElsewhere) {
    installed();
    controller->setMode(Mode::open);
    QWidget other;
    other.setGeometry(800, 200, 200, 200);
    other.show();
    pointer.press(QPoint(850, 250));
    EXPECT_EQ(controller->mode(), Mode::open);

    // A window that lets clicks through is not in the way.
    QWidget transparent;
    transparent.setWindowFlag(Qt::WindowTransparentForInput);
    transparent.setGeometry(1100, 200, 100, 100);
    transparent.show();
    // Asked directly, without a panel window: the point lies in the transparent window alone, and
    // the answer must be as if that window were not there.
    EXPECT_TRUE(EdgeController::pressIsInAnotherApplication(QPoint(1150, 250), nullptr, {}));

    QMenu popup;
    popup.addAction(QStringLiteral("Item"));
    popup.popup(QPoint(1200, 600));
    // A platform may refuse to show the popup. The popup part is then left out, and the last press
    // still has to collapse the editor.
    if (QApplication::activePopupWidget()) {
        pointer.press(QPoint(1300, 100));
        EXPECT_EQ(controller->mode(), Mode::open);
        popup.close();
    }
    // The same point as before, outside each of the windows. With the popup closed it now counts
    // as a press elsewhere.
    pointer.press(QPoint(1300, 100));
    EXPECT_EQ(controller->mode(), Mode::handle);
}

// A press on the program's own tray icon is no press in another program: the
// editor (and an unsaved palette edit in it) and the quick column stay. An
// XEmbed tray says where the icon is; a StatusNotifier host draws it itself
// and reports the press only as the activation after the release.
TEST_F(EdgeFixture, APressOnOurTrayIconLeavesThePanelAsItIs) {
    const QRect icon(1400, 876, 22, 22);
    const std::vector<Rgb> draft{0x112233, 0x445566};
    // One press and what the tray makes of it. For the slow host to keep the panel, the controller
    // must wait longer than 0.25 s after the release before it collapses.
    struct Case {
        const char* name;
        bool drawnByHost;
        QPoint at;
        bool activated;   // the tray reports the press as ours
        double answerAfter;  // seconds after the release
        bool collapses;
    };
    const Case cases[] = {
        {"on the XEmbed icon", false, icon.center(), true, 0, false},
        {"beside the XEmbed icon", false, icon.topLeft() - QPoint(3, 3), false, 0, true},
        {"on the host's icon", true, QPoint(1500, 10), true, 0.05, false},
        {"on the host's icon, a slow host", true, QPoint(1500, 10), true, 0.25, false},
        {"elsewhere, with a host", true, QPoint(1000, 500), false, 0, true},
    };
    installed();
    for (const Case& c : cases) {
        for (const Mode mode : {Mode::quick, Mode::open}) {
            // The first callback gives the icon's rectangle, the second tells whether a host draws
            // it; with a host the rectangle is empty, so the position of the press decides
            // nothing. Both read the current case, which must outlive their use.
            controller->setTrayIcon({[&] { return c.drawnByHost ? QRect() : icon; }, [&] { return c.drawnByHost; }});
            controller->setMode(mode);
            if (mode == Mode::open) {
                // The draft is set after entering open and dropped by leaving it, so it also shows
                // a close and reopen that the mode alone would hide.
                store.setStopsBeforeEdit(std::nullopt);
                store.setDraftStops(draft);
            }
            pointer.press(c.at);
            pointer.release();
            time.advance(c.answerAfter);
            if (c.activated)
                controller->trayIconActivated();
            // Well past the waiting time, so a decision still pending has been made by now.
            time.advance(1);
            EXPECT_EQ(controller->mode(), c.collapses ? Mode::handle : mode) << c.name << " in mode " << int(mode);
            if (mode == Mode::open && !c.collapses) {
                EXPECT_EQ(store.draftStops(), draft) << c.name;
            }
            controller->setMode(Mode::handle);
        }
    }
}

// With a host-drawn icon the decision waits for the release, then for the
// activation, never longer.
TEST_F(EdgeFixture, AnUnansweredPressCollapsesShortlyAfterItsRelease) {
    installed();
    // An empty rectangle and a host that draws the icon: the controller cannot tell from the
    // position whether the press was on the icon.
    controller->setTrayIcon({[] { return QRect(); }, [] { return true; }});
    controller->setMode(Mode::open);
    pointer.press(QPoint(1000, 500));
    // Time spent holding the button must not use up the grace, which starts at the release.
    time.advance(2);  // still held
    EXPECT_EQ(controller->mode(), Mode::open);
    EXPECT_TRUE(controller->isPressUndecided());
    pointer.release();
    // 0.01 s before the grace ends and, after the next step, 0.01 s past it.
    time.advance(EdgeController::trayActivationGrace - 0.01);
    EXPECT_EQ(controller->mode(), Mode::open);
    time.advance(0.02);
    EXPECT_EQ(controller->mode(), Mode::handle);
    EXPECT_FALSE(controller->isPressUndecided());
}

// The panel's window is larger than the part that takes the pointer. A press in the remaining
// margin passes through to what lies beneath, so it counts as one in another application.
TEST_F(EdgeFixture, ThePanelOnlyCountsWhereItTakesThePointer) {
    installed();
    QWindow* window = controller->panel()->windowHandle();
    ASSERT_TRUE(window);
    const QRegion input = controller->panel()->windowInputRegion();
    // The input region counts from the window's corner and the presses are screen points, so the
    // window's position is added to both.
    const QPoint origin = window->geometry().topLeft();
    const QPoint inHandle = origin + input.boundingRect().center();
    const QPoint inPanelButNotInput = origin + QPoint(1, 1);  // the shadow's margin
    ASSERT_FALSE(input.contains(QPoint(1, 1)));
    EXPECT_FALSE(EdgeController::pressIsInAnotherApplication(inHandle, window, input));
    EXPECT_TRUE(EdgeController::pressIsInAnotherApplication(inPanelButNotInput, window, input));
}

// The hidden flag takes away the handle's clicks, hover and drawing, but has no effect on the open
// editor.
TEST_F(EdgeFixture, HiddenHandlePassesEverythingThrough) {
    installed();
    store.setHandleHidden(true);
    EXPECT_TRUE(controller->panel()->inputRegion().isEmpty());
    moveTo(rectOf(Mode::handle).center());
    EXPECT_FALSE(controller->state().hovering());
    EXPECT_EQ(controller->panel()->root()->shapeOpacity(), 0);

    // "Open Editor" still opens the editor, with its shape.
    controller->setMode(Mode::open);
    EXPECT_EQ(controller->panel()->inputRegion(),
              QRegion(rectOf(Mode::open).adjusted(-4, -4, 4, 4).toAlignedRect().translated(-controller->panel()->frame().topLeft())));
    EXPECT_EQ(controller->panel()->root()->shapeOpacity(), 1);

    controller->setMode(Mode::handle);
    store.setHandleHidden(false);
    EXPECT_FALSE(controller->panel()->inputRegion().isEmpty());
}

TEST_F(EdgeFixture, RebuildKeepsTheModeAndTabInANewPanel) {
    installed();
    controller->setMode(Mode::open);
    // Any tab other than the first shows that the state outlives the panel.
    controller->state().setEditorTab(2);
    QPointer<EdgePanel> old = controller->panel();
    store.setEdge(Edge::right);
    controller->rebuildPanel();
    // The old panel is deleted later through the event queue. Delivering those events now makes
    // the check on the weak pointer meaningful.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(old);
    ASSERT_TRUE(controller->panel());
    EXPECT_EQ(controller->mode(), Mode::open);
    EXPECT_EQ(controller->state().editorTab(), 2);
    EXPECT_TRUE(controller->panel()->takesFocus());
    EXPECT_TRUE(controller->panel()->isVisible());
    // QRect::right() is x + width - 1, so a frame flush with the 1440 wide screen ends at 1439.
    EXPECT_EQ(controller->panel()->frame().right(), 1439);
}

TEST_F(EdgeFixture, TeardownStopsTheMiniature) {
    installed();
    // The miniature exists where OpenGL can draw it; without one there is nothing to stop.
    auto views = controller->panel()->findChildren<PassthroughView*>();
    if (views.empty())
        GTEST_SKIP() << "needs OpenGL 3.3 for a live miniature";
    QPointer<PassthroughView> view = views.front();
    controller->teardownPanel();
    EXPECT_FALSE(controller->panel());
    // Teardown may already have deleted the view, which the weak pointer then shows. If it still
    // exists, it must be paused and cut off from its delegate, so that it draws no further frames.
    if (view) {
        EXPECT_TRUE(view->isPaused());
        EXPECT_EQ(view->delegate(), nullptr);
    }
}

// A rebuild can come while a nested event loop runs, with code of the old panel still on the
// stack. The old panel must then be hidden at once but stay alive until that loop has ended.
TEST_F(EdgeFixture, ARebuildInsideAModalLoopDefersDeletingTheOldPanel) {
    installed();
    QPointer<EdgePanel> old = controller->panel();
    bool aliveInsideLoop = false;
    QEventLoop modal;
    // Runs once the nested loop has started. Even with deferred deletes forced through in there,
    // the old panel has to survive.
    QTimer::singleShot(0, &modal, [&] {
        controller->rebuildPanel();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        aliveInsideLoop = !old.isNull() && !old->isVisible();
        modal.quit();
    });
    modal.exec();
    EXPECT_TRUE(aliveInsideLoop) << "deleted under a running modal loop";
    EXPECT_NE(controller->panel(), old.data());
    // Back at the program's own depth it goes.
    for (int i = 0; i < 250 && old; ++i) {
        QTest::qWait(20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_FALSE(old);
}

TEST_F(EdgeFixture, RestoreAfterModalPutsThePolicyAndPanelBack) {
    installed();
    AppPresence::shared().setPolicy(AppPresence::Policy::regular);
    controller->orderPanelOut();
    EXPECT_FALSE(controller->panel()->isVisible());
    // The argument tells whether the regular policy is to stay: false goes back to accessory and
    // shows the panel again, true leaves the policy as it is.
    controller->restoreAfterModal(false);
    EXPECT_EQ(AppPresence::shared().policy(), AppPresence::Policy::accessory);
    EXPECT_TRUE(controller->panel()->isVisible());

    AppPresence::shared().setPolicy(AppPresence::Policy::regular);
    controller->restoreAfterModal(true);
    EXPECT_EQ(AppPresence::shared().policy(), AppPresence::Policy::regular);
    // The presence object is shared by the whole process, so it is put back for the tests that
    // follow.
    AppPresence::shared().setPolicy(AppPresence::Policy::accessory);
}

// The menu stands 6 beside the column, towards the screen's middle, and starts 80 above the
// column's bottom. On the left that is x = 54 + 6 = 60 and y = 666 - 80 = 586; on the right the
// menu's own width is taken off as well.
TEST_F(EdgeFixture, PresetsMenuOpensBesideTheColumn) {
    for (const Edge edge : {Edge::left, Edge::right}) {
        placeOn(edge);
        controller->setMode(Mode::quick);
        controller->showPresetsMenu();
        QMenu* menu = controller->presetsMenu();
        ASSERT_TRUE(menu);
        const QRectF quick = rectOf(Mode::quick);
        const QRect at = menu->geometry();
        const int expectedX = edge == Edge::left ? qRound(quick.right() + 6)
                                                 : qRound(quick.left() - menu->sizeHint().width() - 6);
        // The window system may push a menu back onto the screen; ours fits.
        EXPECT_EQ(at.x(), expectedX) << int(edge);
        EXPECT_EQ(at.y(), qRound(quick.bottom() - 80)) << int(edge);
        menu->close();
        // The controller deals with the closed menu one turn later; this finishes it before the
        // next edge is set up.
        time.runDue();
    }
}

TEST_F(EdgeFixture, CollapseWaitsForThePresetsMenu) {
    installed();
    controller->setMode(Mode::quick);
    moveTo(rectOf(Mode::quick).center());
    controller->showPresetsMenu();
    QPointer<QMenu> menu = controller->presetsMenu();
    ASSERT_TRUE(menu && menu->isVisible());
    moveTo(QPoint(700, 450));
    // More than three times the 0.9 s wait: an open menu holds the column although the pointer has
    // left it.
    time.advance(3);
    EXPECT_EQ(controller->mode(), Mode::quick);

    menu->close();
    // Lets the controller notice the closing. A full 0.9 s wait starts here, so the column does
    // not vanish together with the menu.
    time.runDue();
    time.advance(0.89);
    EXPECT_EQ(controller->mode(), Mode::quick);
    time.advance(0.02);
    EXPECT_EQ(controller->mode(), Mode::handle);
}

// A tap on the handle goes one mode further, so the same call opens first the column and then the
// editor; closing the editor returns straight to the handle, not to the column.
TEST_F(EdgeFixture, TheHandleOpensTheColumnThenTheEditor) {
    installed();
    EdgeRoot* root = controller->panel()->root();
    root->handleTapped();
    EXPECT_EQ(controller->mode(), Mode::quick);
    root->handleTapped();
    EXPECT_EQ(controller->mode(), Mode::open);
    root->closeEditor();
    EXPECT_EQ(controller->mode(), Mode::handle);
}

// Where the compositor tiles or floats the panel (sway, weston), there is no
// handle: the panel exists only while the editor is open ("Open Editor" from
// the tray still works), and the first run's peek shows nothing.
TEST_F(EdgeFixture, WhereThePanelCannotStandAtTheEdgeOnlyTheEditorHasOne) {
    // Set before installing, which would otherwise build the handle's panel.
    panelPlaceable = false;
    installed();
    EXPECT_FALSE(controller->panel());
    controller->peek(3.5);
    EXPECT_EQ(controller->mode(), Mode::handle);
    EXPECT_FALSE(controller->panel());

    controller->setMode(Mode::open);
    ASSERT_TRUE(controller->panel());
    // The window covers the whole frame from its corner, as no part of it can be placed at the
    // edge separately.
    EXPECT_EQ(controller->panel()->windowArea(), QRect(QPoint(0, 0), controller->panel()->frame().size()));
    EXPECT_TRUE(controller->panel()->isVisible());
    controller->rebuildPanel();  // the screens changed while it is open
    EXPECT_TRUE(controller->panel());

    controller->setMode(Mode::handle);
    EXPECT_FALSE(controller->panel());
    moveTo(QPoint(30, 450));  // tracking without a panel
    EXPECT_FALSE(controller->state().hovering());
}
