/*
 * Pins down the geometry and the change signals of EdgeState. Rectangles come out in panel
 * coordinates from a mode, an edge, the panel size and the height of the open editor; onScreen
 * then shifts them by the panel's place on the screen. In these cases the panel is 40 higher than
 * the editor and the handle is centred on half the panel height. The last test relies on the
 * defaults that the one before it checks.
 */
#include "shell/EdgeState.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Mode = EdgeState::Mode;

// One row of the table: the four arguments of the static frame call and the rectangle it must
// give.
struct FrameCase {
    Mode mode;
    Edge edge;
    QSizeF panel;
    qreal openHeight;
    QRectF expected;
};

}  // namespace

// The right-edge x is the panel width less margin and own width: 372 - 12 - 36 = 324 for the
// handle, 372 - 6 - 48 = 318 for the column, 372 - 12 - 312 = 48 for the editor. The handle's top
// is half the panel height less half its own: 380 - 18 = 362.
TEST(EdgeState, FrameOfEveryModeOnBothEdges) {
    const QSizeF tall(372, 760);   // a screen 900 points high: editor 720
    const QSizeF small(372, 600);  // a screen 600 points high: editor 560
    // An odd height puts the centre on a half: 50.5 - 18 = 32.5, so rounding to whole points would
    // fail.
    const QSizeF odd(372, 101);
    const FrameCase cases[] = {
        {Mode::handle, Edge::left, tall, 720, QRectF(12, 362, 36, 36)},
        {Mode::quick, Edge::left, tall, 720, QRectF(6, 356, 48, 240)},
        {Mode::open, Edge::left, tall, 720, QRectF(12, 20, 312, 720)},
        {Mode::handle, Edge::right, tall, 720, QRectF(324, 362, 36, 36)},
        {Mode::quick, Edge::right, tall, 720, QRectF(318, 356, 48, 240)},
        {Mode::open, Edge::right, tall, 720, QRectF(48, 20, 312, 720)},
        {Mode::open, Edge::left, small, 560, QRectF(12, 20, 312, 560)},
        {Mode::handle, Edge::right, small, 560, QRectF(324, 282, 36, 36)},
        {Mode::handle, Edge::left, odd, 61, QRectF(12, 32.5, 36, 36)},
        {Mode::open, Edge::right, odd, 61, QRectF(48, 20, 312, 61)},
        // Another panel width moves the right-edge rectangles with it.
        {Mode::quick, Edge::right, QSizeF(500, 400), 360, QRectF(446, 176, 48, 240)},
        {Mode::open, Edge::right, QSizeF(500, 400), 360, QRectF(176, 20, 312, 360)},
    };
    for (const FrameCase& c : cases) {
        EXPECT_EQ(EdgeState::frame(c.mode, c.edge, c.panel, c.openHeight), c.expected)
            << int(c.mode) << " edge " << int(c.edge) << " panel " << c.panel.width() << "x" << c.panel.height();
    }
}

TEST(EdgeState, OpenFrameUsesThePanelHeightOfTheState) {
    EdgeState state;
    // Differs from the default of 700, so a frame that ignored the stored height would not come
    // out 560 high.
    state.setPanelHeight(560);
    EXPECT_EQ(state.frame(Mode::open, Edge::left, QSizeF(372, 600)), QRectF(12, 20, 312, 560));
    EXPECT_EQ(state.frame(Mode::handle, Edge::left, QSizeF(372, 600)), QRectF(12, 282, 36, 36));
}

// With a panel 740 high the handle spans 352 to 388 and the column 346 to 586; both centres lie at
// x 30 on the left edge and 342 on the right.
TEST(EdgeState, QuickColumnEnclosesTheHandle) {
    for (const Edge edge : {Edge::left, Edge::right}) {
        const QSizeF panel(372, 740);
        const QRectF handle = EdgeState::frame(Mode::handle, edge, panel, 700);
        const QRectF quick = EdgeState::frame(Mode::quick, edge, panel, 700);
        EXPECT_TRUE(quick.contains(handle));
        EXPECT_EQ(quick.top(), handle.top() - 6);
        EXPECT_EQ(quick.center().x(), handle.center().x());
        // The five rows fit below the handle inside the column.
        EXPECT_LE(handle.bottom() + EdgeState::quickRowsOffset + 5 * EdgeState::quickRowPitch, quick.bottom());
    }
}

// The result is the visible height less 40, held between 0 and 720: 760 just reaches the cap, and
// 12 or -5 would go negative and give 0.
TEST(EdgeState, PanelHeightForTheVisibleScreen) {
    const std::pair<qreal, qreal> cases[] = {
        {900, 720}, {760, 720}, {759, 719}, {600, 560}, {41, 1}, {40, 0}, {12, 0}, {0, 0}, {-5, 0},
    };
    for (const auto& [visible, expected] : cases)
        EXPECT_EQ(EdgeState::panelHeightFor(visible), expected) << visible;
}

// A row includes its top edge but not its bottom one, so 444 already belongs to row 1 and 408 + 5
// * 36 = 588 to none.
TEST(EdgeState, QuickRowUnderThePointer) {
    // Panel 760 high: the handle ends at 398, rows start at 408, 36 apart.
    const qreal H = 760;
    const std::pair<qreal, std::optional<int>> cases[] = {
        {380, std::nullopt},  // on the handle
        {407.9, std::nullopt},
        {408, 0},             // 10 points below the handle: row 0
        {443.9, 0},
        {444, 1},             // 46 points below: row 1
        {408 + 4 * 36, 4},
        {408 + 5 * 36 - 0.1, 4},
        {408 + 5 * 36, std::nullopt},  // past the last row
        {2000, std::nullopt},
    };
    for (const auto& [depth, expected] : cases)
        EXPECT_EQ(EdgeState::quickRowAt(depth, H), expected) << depth;
}

TEST(EdgeState, ScreenRectangleIsThePanelRectangleMovedByThePanelFrame) {
    const QRectF panelFrame(1548, 70, 372, 760);
    const QRectF handle = EdgeState::frame(Mode::handle, Edge::right, panelFrame.size(), 720);
    EXPECT_EQ(EdgeState::onScreen(handle, panelFrame), QRectF(1548 + 324, 70 + 362, 36, 36));
}

TEST(EdgeState, StartsWithItsDefaults) {
    const EdgeState state;
    EXPECT_EQ(state.mode(), Mode::handle);
    EXPECT_FALSE(state.hovering());
    EXPECT_EQ(state.quickHover(), std::nullopt);
    EXPECT_EQ(state.panelHeight(), 700);
    EXPECT_EQ(state.editorTab(), 0);
}

TEST(EdgeState, EverySetterSignalsOnlyRealChanges) {
    EdgeState state;
    QSignalSpy mode(&state, &EdgeState::modeChanged);
    QSignalSpy hovering(&state, &EdgeState::hoveringChanged);
    QSignalSpy quickHover(&state, &EdgeState::quickHoverChanged);
    QSignalSpy panelHeight(&state, &EdgeState::panelHeightChanged);
    QSignalSpy editorTab(&state, &EdgeState::editorTabChanged);

    // These calls repeat the defaults, so no spy may have counted anything yet.
    state.setMode(Mode::handle);
    state.setHovering(false);
    state.setQuickHover(std::nullopt);
    state.setPanelHeight(700);
    state.setEditorTab(0);
    EXPECT_EQ(mode.count() + hovering.count() + quickHover.count() + panelHeight.count() + editorTab.count(), 0);

    state.setMode(Mode::quick);
    state.setMode(Mode::quick);
    state.setHovering(true);
    state.setHovering(true);
    state.setQuickHover(0);  // row 0 differs from none
    state.setQuickHover(0);
    state.setQuickHover(3);
    state.setPanelHeight(560);
    state.setPanelHeight(560);
    state.setEditorTab(2);
    state.setEditorTab(2);
    EXPECT_EQ(mode.count(), 1);
    EXPECT_EQ(mode.at(0).at(0).value<Mode>(), Mode::quick);
    EXPECT_EQ(hovering.count(), 1);
    // None to 0, then 0 to 3; the repeated 0 adds nothing.
    EXPECT_EQ(quickHover.count(), 2);
    EXPECT_EQ(panelHeight.count(), 1);
    EXPECT_EQ(editorTab.count(), 1);
    EXPECT_EQ(state.quickHover(), 3);

    // Going back to none is a change as well, so it signals once more.
    state.setQuickHover(std::nullopt);
    EXPECT_EQ(quickHover.count(), 3);
    EXPECT_EQ(state.quickHover(), std::nullopt);
}
