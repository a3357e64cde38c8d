/*
 * Checks what the edge panel shows and which clicks its window takes, for the handle, the quick
 * column and the open editor. The fixture's controller sets the mode; the tests then compare the
 * panel's own geometry with the X server's record of the window, sample pixels of a grabbed image,
 * or read and click the child widgets. Three coordinate systems meet here: the screen, the panel's
 * frame, and the window, which may cover just a part of that frame, with the server counting in
 * device pixels. Tests that need an X server or OpenGL skip themselves without it.
 */
#include "EdgeTestSupport.h"

#include "platform/X11Windows.h"
#include "render/LivePreview.h"
#include "shell/EdgeRoot.h"
#include "shell/HandleGlyph.h"
#include "shell/QuickActions.h"

#include <QTest>
#include <QWindow>

namespace {

using Mode = EdgeState::Mode;

// The union of the rectangles the server holds, in logical pixels.
QRegion logical(const std::vector<QRect>& rects, qreal scale) {
    QRegion region;
    for (const QRect& r : rects)
        region += QRect(qRound(r.x() / scale), qRound(r.y() / scale), qRound(r.width() / scale),
                        qRound(r.height() / scale));
    return region;
}

// The same in the panel's frame (the window covers a part of it).
QRegion inPanel(const EdgePanel* panel, const std::vector<QRect>& rects) {
    return logical(rects, panel->windowHandle()->devicePixelRatio()).translated(panel->windowArea().topLeft());
}

// Takes a point in logical coordinates and scales it to the image's own pixels: (6, 6) at a ratio
// of 2 reads pixel (12, 12). The point has to lie inside the image.
QColor pixel(const QImage& image, const QPointF& at) {
    const qreal s = image.devicePixelRatio();
    return image.pixelColor(QPoint(int(at.x() * s), int(at.y() * s)));
}

}  // namespace

// The expected rectangles are the drawn ones grown by 4: the handle at (12, 362, 36, 36) in the
// frame gives (8, 358, 44, 44), the column at (6, 356, 48, 240) gives (2, 352, 56, 248). With the
// hidden flag the handle takes nothing, while the open editor keeps its full shape.
TEST_F(EdgeFixture, InputShapeOnTheServerFollowsModeEdgeAndHiddenFlag) {
    if (!X11Windows::available())
        GTEST_SKIP() << "needs an X server";
    struct Case {
        Edge edge;
        Mode mode;
        bool hidden;
        QRect expected;  // panel coordinates; empty takes nothing
    };
    const Case cases[] = {
        {Edge::left, Mode::handle, false, QRect(8, 358, 44, 44)},
        {Edge::left, Mode::quick, false, QRect(2, 352, 56, 248)},
        {Edge::left, Mode::open, false, QRect(8, 16, 320, 728)},
        {Edge::right, Mode::handle, false, QRect(320, 358, 44, 44)},
        {Edge::right, Mode::quick, false, QRect(314, 352, 56, 248)},
        {Edge::right, Mode::open, false, QRect(44, 16, 320, 728)},
        {Edge::left, Mode::handle, true, QRect()},
        {Edge::right, Mode::handle, true, QRect()},
        {Edge::left, Mode::open, true, QRect(8, 16, 320, 728)},
    };
    make().setInstalled(true);
    for (const Case& c : cases) {
        store.setEdge(c.edge);
        // Set for each case, as the flag would otherwise carry over from the case before.
        store.setHandleHidden(c.hidden);
        controller->rebuildPanel();
        controller->setMode(c.mode);
        QWindow* window = controller->panel()->windowHandle();
        // A hidden handle may have no native window at all or an unmapped one. Both take no
        // clicks, so the checks below, which need a window, are passed over.
        if (c.expected.isEmpty()) {
            // Nothing drawn, nothing shown: no window takes any click.
            EXPECT_TRUE(!window || !X11Windows::inspect(window)->mapped) << int(c.edge) << " hidden";
            EXPECT_FALSE(controller->panel()->isVisible());
            controller->setMode(Mode::handle);
            continue;
        }
        ASSERT_TRUE(window);
        const auto info = X11Windows::inspect(window);
        ASSERT_TRUE(info);
        // Regions are compared as areas, so it does not matter into how many rectangles the server
        // has split the shape.
        EXPECT_EQ(inPanel(controller->panel(), info->inputRects), QRegion(c.expected))
            << int(c.edge) << " " << int(c.mode) << " hidden " << c.hidden;
        controller->setMode(Mode::handle);
    }
}

// The window covers what is drawn (with its shadow) and little else, so that
// where a compositor ignores the input shape, clicks beside the handle still
// reach the window beneath; the open editor gets the whole frame, laid out as
// before. The root keeps the frame's coordinates in every mode.
TEST_F(EdgeFixture, ThePanelsWindowCoversWhatIsDrawn) {
    for (const Edge edge : {Edge::left, Edge::right}) {
        placeOn(edge);
        EdgePanel* panel = controller->panel();
        const QRect whole(QPoint(0, 0), panel->frame().size());
        for (const Mode mode : {Mode::handle, Mode::quick, Mode::open}) {
            controller->setMode(mode);
            // Where the mode's shape lies in the frame, rounded outwards to whole pixels so that
            // the window has to hold partly covered ones too.
            const QRect drawn = controller->state().frame(mode, edge, QSizeF(whole.size())).toAlignedRect();
            const QRect area = panel->windowArea();
            EXPECT_TRUE(area.contains(drawn)) << int(edge) << " " << int(mode);
            if (mode == Mode::open) {
                EXPECT_EQ(area, whole);
            } else {
                // Room for the shadow, but no more than 20 on each side of the drawing.
                EXPECT_TRUE(drawn.adjusted(-20, -20, 20, 20).contains(area)) << int(edge) << " " << int(mode);
            }
            EXPECT_EQ(panel->geometry(), area.translated(panel->frame().topLeft()));
            // The root is shifted against the window by the corner of the covered part: with the
            // window starting at (4, 350) in the frame, the root would sit at (-4, -350). Its
            // children can so keep the same coordinates in all three modes.
            EXPECT_EQ(panel->root()->mapTo(panel, QPoint(0, 0)), -area.topLeft());
            if (X11Windows::available()) {
                const auto info = X11Windows::inspect(panel->windowHandle());
                ASSERT_TRUE(info);
                // The server counts device pixels, so the logical size is multiplied by the
                // window's scale.
                EXPECT_EQ(info->geometry.size(), area.size() * panel->windowHandle()->devicePixelRatio());
            }
        }
        // A tip reaching out of the column widens the window while it shows.
        controller->setMode(Mode::quick);
        const QRectF handle = rectOf(Mode::handle);
        // 15 below the handle is in row 0, since (15 - 10) / 36 is below 1, so button 0 shows its
        // tip.
        moveTo(QPointF(handle.center().x(), handle.bottom() + 15));
        const QuickTip* tip = panel->root()->quickActions()->button(0)->tip();
        ASSERT_TRUE(tip->isVisible());
        EXPECT_TRUE(panel->windowArea().contains(tip->capsule().toAlignedRect()));
        // Ends the hover, so the tip does not reach into the next edge's checks.
        moveTo(QPoint(700, 450));
        controller->setMode(Mode::handle);
    }
}

// The window manager is told through the window's properties, so they are read back from the
// server, not from Qt.
TEST_F(EdgeFixture, PanelWindowStandsOnEveryWorkspaceOutOfTheTaskbar) {
    if (!X11Windows::available())
        GTEST_SKIP() << "needs an X server";
    installed();
    QWindow* window = controller->panel()->windowHandle();
    const auto info = X11Windows::inspect(window);
    ASSERT_TRUE(info);
    for (const char* state : {"_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER",
                              "_NET_WM_STATE_ABOVE"})
        EXPECT_TRUE(info->states.contains(QString::fromLatin1(state))) << state;
    // In the EWMH standard this desktop number means all desktops.
    EXPECT_EQ(info->desktop, 0xFFFFFFFFu);
    EXPECT_EQ(info->acceptsFocus, false);

    // Taking focus has to change on the living window: the editor needs the keyboard, while the
    // handle and the column must not draw it away from the program in use.
    controller->setMode(Mode::open);
    EXPECT_EQ(X11Windows::inspect(window)->acceptsFocus, true);
    controller->setMode(Mode::quick);
    EXPECT_EQ(X11Windows::inspect(window)->acceptsFocus, false);
}

// Shape and states belong to the native window and are lost with it. A new one would take clicks
// over its whole area until the panel has set them again.
TEST_F(EdgeFixture, InputShapeComesBackOnANewNativeWindow) {
    if (!X11Windows::available())
        GTEST_SKIP() << "needs an X server";
    installed();
    controller->setMode(Mode::quick);
    QWindow* window = controller->panel()->windowHandle();
    // Replaces the native window under the same QWindow, so the pointer stays valid and the mode
    // does not change in between.
    window->destroy();
    window->create();
    const auto info = X11Windows::inspect(window);
    ASSERT_TRUE(info);
    EXPECT_EQ(inPanel(controller->panel(), info->inputRects), QRegion(2, 352, 56, 248));
    EXPECT_TRUE(info->states.contains(QStringLiteral("_NET_WM_STATE_STICKY")));
}

// Without a compositor there is no transparency, so the window itself is cut to what is drawn.
// This bounding shape has the exact size, 36 x 36 for the handle, unlike the input shape, which is
// grown by 4.
TEST_F(EdgeFixture, WithoutACompositorTheWindowIsCutToTheShape) {
    if (!X11Windows::available() || X11Windows::compositorActive())
        GTEST_SKIP() << "needs an X server without a compositor";
    installed();
    EdgePanel* panel = controller->panel();
    ASSERT_TRUE(panel->cutsToDrawing());
    QWindow* window = panel->windowHandle();
    const qreal s = window->devicePixelRatio();
    (void)s;
    // Asks the server anew at each call, so the same lambda serves after every mode change.
    auto bounds = [&] { return inPanel(panel, X11Windows::inspect(window)->boundingRects).boundingRect(); };
    EXPECT_EQ(bounds(), QRect(12, 362, 36, 36));
    controller->setMode(Mode::quick);
    EXPECT_EQ(bounds(), QRect(6, 356, 48, 240));
    controller->setMode(Mode::handle);
    store.setHandleHidden(true);
    // Hidden, the handle leaves nothing to draw, so the shape must be empty and not fall back to
    // the full window.
    EXPECT_TRUE(X11Windows::inspect(window)->boundingRects.empty());
}

// A tip whose text changes while it shows (the motion row after a click)
// gets a new width; the window's drawn shape follows it, so no black copy of
// the old, wider capsule stays behind without a compositor.
TEST_F(EdgeFixture, WithoutACompositorTheShapeFollowsATipsNewText) {
    if (!X11Windows::available() || X11Windows::compositorActive())
        GTEST_SKIP() << "needs an X server without a compositor";
    // The test starts from the wider of the two texts; the shape has to shrink, and a shape that
    // just grows would go unnoticed the other way round.
    store.setAppliedMotion(true);
    installed();
    controller->setMode(Mode::quick);
    const QRectF handle = rectOf(Mode::handle);
    // 10 + 72 + 5 = 87 below the handle: (87 - 10) / 36 is a little over 2, so this is row 2, the
    // motion row.
    moveTo(QPointF(handle.center().x(), handle.bottom() + 10 + 36 * 2 + 5));  // row 2
    EdgePanel* panel = controller->panel();
    QuickTip* tip = panel->root()->quickActions()->button(2)->tip();
    ASSERT_TRUE(tip->isVisible());
    QWindow* window = panel->windowHandle();
    const qreal s = window->devicePixelRatio();
    (void)s;
    auto drawn = [&] { return inPanel(panel, X11Windows::inspect(window)->boundingRects); };
    const qreal wideRight = tip->capsule().right();
    // QRegion's right side is the last pixel inside, one less than the capsule's border, hence the
    // + 1. Rounding down allows for a partly covered last pixel.
    EXPECT_GE(drawn().boundingRect().right() + 1, qFloor(wideRight));

    store.setAppliedMotion(false);  // "Animated · click to freeze" becomes "Still · click to animate"
    // Makes sure the tip really got narrower by a clear margin. Otherwise the checks below would
    // pass with the old shape still in place.
    ASSERT_LT(tip->capsule().right(), wideRight - 10);
    EXPECT_TRUE(drawn() == panel->root()->drawnRegion());
    EXPECT_LE(drawn().boundingRect().right() + 1, qCeil(tip->capsule().right()));
}

// An edge and a mode to be grabbed; the expected points are worked out from the mode's frame, so
// no numbers are kept here.
struct GrabCase {
    Edge edge;
    Mode mode;
};

// Samples a few points instead of comparing whole images: one on the shape, one far from it and
// one in its cut corner.
TEST_F(EdgeFixture, GrabShowsTheModesShapeAndNothingElse) {
    const GrabCase cases[] = {
        {Edge::left, Mode::handle}, {Edge::left, Mode::quick}, {Edge::left, Mode::open},
        {Edge::right, Mode::handle}, {Edge::right, Mode::quick}, {Edge::right, Mode::open},
    };
    make().setInstalled(true);
    for (const GrabCase& c : cases) {
        store.setEdge(c.edge);
        controller->rebuildPanel();
        controller->setMode(c.mode);
        EdgePanel* panel = controller->panel();
        // The root is grabbed, not the window: it keeps the frame's coordinates, so rectangles
        // from the state can be used on the image as they are.
        const QImage image = panel->root()->grab().toImage();
        const QSizeF size = panel->root()->size();
        const QRectF rect = controller->state().frame(c.mode, c.edge, size);
        // A point of the shape that nothing else covers: below the rows of
        // the column, in the ring around the miniature, inside the editor.
        QPointF onShape = rect.center();
        if (c.mode == Mode::quick)
            onShape = QPointF(rect.center().x(), rect.bottom() - 5);
        if (c.mode == Mode::handle)
            onShape = rect.center() + QPointF(0, 16);
        const QColor shape = pixel(image, onShape);
        EXPECT_EQ(shape.alpha(), 255) << int(c.edge) << " " << int(c.mode);
        // The shape is opaque and almost black. The tolerance of 3 leaves room for small
        // differences in drawing.
        EXPECT_NEAR(shape.red(), 9, 3) << int(c.edge) << " " << int(c.mode);
        EXPECT_NEAR(shape.green(), 9, 3);
        // Far from the shape (and its shadow) the panel is see-through.
        const QPointF away = c.edge == Edge::left ? QPointF(size.width() - 6, 6) : QPointF(6, 6);
        if (c.mode != Mode::open) {
            EXPECT_EQ(pixel(image, away).alpha(), 0) << int(c.edge) << " " << int(c.mode);
        }
        // The shape's corner is cut round: only a faint shadow shows there.
        EXPECT_LT(pixel(image, rect.topLeft() + QPointF(1, 1)).alpha(), 60) << int(c.edge) << " " << int(c.mode);
        controller->setMode(Mode::handle);
    }
}

// The hidden flag has to stop the drawing itself, not just the clicks. Reading every second pixel
// in both directions is enough to find a glyph or a shadow, and the loops stop at the first hit.
TEST_F(EdgeFixture, GrabOfTheHiddenHandleIsEmpty) {
    installed();
    store.setHandleHidden(true);
    const QImage image = controller->panel()->root()->grab().toImage();
    bool anything = false;
    for (int y = 0; y < image.height() && !anything; y += 2)
        for (int x = 0; x < image.width() && !anything; x += 2)
            anything = qAlpha(image.pixel(x, y)) != 0;
    EXPECT_FALSE(anything);
    EXPECT_FALSE(controller->panel()->root()->handle()->isVisible());
}

// The handle stays visible in the column and gives way to the editor. Its accessible texts tell
// what the next click does, so they change with the mode although the widget is the same.
TEST_F(EdgeFixture, HandleShowsOutsideTheEditorAndGrowsOnHover) {
    installed();
    EdgeRoot* root = controller->panel()->root();
    HandleGlyph* handle = root->handle();
    EXPECT_TRUE(handle->isVisible());
    EXPECT_EQ(handle->accessibleName(), QStringLiteral("Tobrenvalt"));
    EXPECT_EQ(handle->accessibleDescription(), QStringLiteral("Shows quick actions"));
    moveTo(rectOf(Mode::handle).center());
    EXPECT_DOUBLE_EQ(handle->glyphScale(), HandleGlyph::hoverScale);
    moveTo(QPoint(700, 450));
    EXPECT_DOUBLE_EQ(handle->glyphScale(), 1);

    controller->setMode(Mode::quick);
    EXPECT_TRUE(handle->isVisible());
    EXPECT_EQ(handle->accessibleName(), QStringLiteral("Open editor"));
    EXPECT_EQ(handle->accessibleDescription(), QStringLiteral("Opens the wallpaper editor"));
    // The root's shape and the state's frame must agree: one is what is drawn, and the other is
    // what the clicks are measured against.
    EXPECT_EQ(root->shapeRect(), controller->state().frame(Mode::quick, Edge::left, QSizeF(controller->panel()->frame().size())));

    controller->setMode(Mode::open);
    EXPECT_FALSE(handle->isVisible());
    EXPECT_DOUBLE_EQ(root->cornerRadius(), 22);
    EXPECT_EQ(root->shapeRect().width(), 312);
    EXPECT_TRUE(root->editorSlot()->isVisible());
    // The slot has to fill the editor's shape exactly, as the editor takes its size from it.
    EXPECT_EQ(root->editorSlot()->geometry(),
              controller->state().frame(Mode::open, Edge::left, QSizeF(controller->panel()->frame().size())).toRect());
    controller->setMode(Mode::handle);
    EXPECT_FALSE(root->editorSlot()->isVisible());
}

TEST_F(EdgeFixture, HandleMiniatureIsTheThumbSourceAt24Fps) {
    installed();
    if (!Renderer::contextAvailable())
        GTEST_SKIP() << "needs OpenGL 3.3";
    LivePreview* miniature = controller->panel()->root()->handle()->miniature();
    ASSERT_TRUE(miniature);
    EXPECT_EQ(miniature->source(), Renderer::Source::thumb);
    EXPECT_EQ(miniature->fps(), 24);
    EXPECT_FALSE(miniature->frozen());
}

// The editor comes from a replaceable factory, called at each opening with the slot as parent and
// an action that closes it. It is deleted on closing, so two openings make two editors.
TEST_F(EdgeFixture, EditorFactoryFillsTheSlotWhileOpen) {
    int made = 0;
    QPointer<QWidget> editor;
    std::function<void()> close;
    // Set before the first opening. The lambda refers to local variables of this test.
    EdgeRoot::editorFactory() = [&](QWidget* slot, std::function<void()> closeAction) {
        ++made;
        close = std::move(closeAction);
        editor = new QWidget(slot);
        return editor.data();
    };
    installed();
    controller->setMode(Mode::open);
    ASSERT_TRUE(editor);
    // The factory gave the editor no size, so 312 x 720 shows that the root fitted it to the slot.
    EXPECT_EQ(editor->size(), QSize(312, 720));
    close();
    EXPECT_EQ(controller->mode(), Mode::handle);
    // The editor is deleted later through the event queue, so the queue is emptied of deletes
    // before checking that it is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(editor);
    controller->setMode(Mode::open);
    EXPECT_EQ(made, 2);
    // The factory is shared by all panels. Left in place, it would run in later tests with
    // references to variables that no longer exist.
    EdgeRoot::editorFactory() = nullptr;
}

// The rows must follow the store by themselves: the column stays open while the store changes, and
// nothing is rebuilt in between.
TEST_F(EdgeFixture, QuickRowsFollowTheStore) {
    installed();
    controller->setMode(Mode::quick);
    QuickActions* quick = controller->panel()->root()->quickActions();
    ASSERT_TRUE(quick->isVisible());

    struct Row {
        QString symbol;
        QString label;
        bool enabled;
    };
    // Reads the five buttons afresh at each call, so that a copy from before a change can be
    // replaced by one from after it.
    auto rows = [&] {
        std::vector<Row> out;
        for (int i = 0; i < 5; ++i)
            out.push_back({quick->button(i)->symbol(), quick->button(i)->label(), quick->button(i)->isEnabled()});
        return out;
    };
    store.setAppliedMotion(false);
    store.setDesktopHistory({});
    auto r = rows();
    EXPECT_EQ(r[0].symbol, "shuffle");
    EXPECT_EQ(r[0].label, "New wallpaper");
    EXPECT_EQ(r[1].symbol, "arrow.uturn.backward");
    EXPECT_EQ(r[1].label, "No previous wallpaper");
    EXPECT_FALSE(r[1].enabled);
    EXPECT_EQ(r[2].symbol, "livephoto.slash");
    EXPECT_EQ(r[2].label, QString::fromUtf8("Still \u00B7 click to animate"));
    EXPECT_EQ(r[3].symbol, "square.stack");
    EXPECT_EQ(r[3].label, "Presets");
    EXPECT_EQ(r[4].symbol, "slider.horizontal.3");
    EXPECT_EQ(r[4].label, "Open editor");
    for (int i : {0, 2, 3, 4})
        EXPECT_TRUE(r[size_t(i)].enabled) << i;

    // One entry in the history is enough to enable going back; its content does not matter here.
    store.setDesktopHistory({Look{}});
    store.setAppliedMotion(true);
    r = rows();
    EXPECT_EQ(r[1].label, "Previous wallpaper");
    EXPECT_TRUE(r[1].enabled);
    EXPECT_EQ(r[2].symbol, "livephoto");
    EXPECT_EQ(r[2].label, QString::fromUtf8("Animated \u00B7 click to freeze"));
}

// Three looks of a row: at rest the icon has an opacity of 0.72, hovered it has 1 with a faint
// disc behind it, disabled it has 0.3 and no disc even under the pointer. A disabled row still
// shows its tip, which says why it cannot be used.
TEST_F(EdgeFixture, HoveredRowLightsUpUnlessDisabled) {
    installed();
    controller->setMode(Mode::quick);
    QuickActions* quick = controller->panel()->root()->quickActions();
    const QRectF handle = rectOf(Mode::handle);
    // An empty history disables row 1, which the second half needs.
    store.setDesktopHistory({});
    moveTo(QPointF(handle.center().x(), handle.bottom() + 10 + 36 * 2 + 5));  // row 2
    QuickButton* row2 = quick->button(2);
    EXPECT_TRUE(row2->isRowHovered());
    EXPECT_DOUBLE_EQ(row2->iconOpacity(), 1.0);
    EXPECT_DOUBLE_EQ(row2->discOpacity(), 0.1);
    EXPECT_TRUE(row2->tip()->isVisible());
    EXPECT_DOUBLE_EQ(quick->button(0)->iconOpacity(), 0.72);
    EXPECT_FALSE(quick->button(0)->tip()->isVisible());

    // 51 below the handle: (51 - 10) / 36 is a little over 1, so row 1. Moving straight from row 2
    // also shows that the old tip goes away.
    moveTo(QPointF(handle.center().x(), handle.bottom() + 10 + 36 + 5));  // row 1, disabled
    QuickButton* row1 = quick->button(1);
    EXPECT_DOUBLE_EQ(row1->iconOpacity(), 0.3);
    EXPECT_DOUBLE_EQ(row1->discOpacity(), 0);
    EXPECT_TRUE(row1->tip()->isVisible());
    EXPECT_EQ(row1->tip()->text(), "No previous wallpaper");
    EXPECT_FALSE(row2->tip()->isVisible());
}

// The tip leaves the column on the side facing the screen's middle: its near side is 50 from the
// button's outer side, to the right on the left edge and to the left on the right edge.
TEST_F(EdgeFixture, TipsSitTowardsTheScreensMiddle) {
    for (const Edge edge : {Edge::left, Edge::right}) {
        placeOn(edge);
        controller->setMode(Mode::quick);
        EdgeRoot* root = controller->panel()->root();
        QuickButton* button = root->quickActions()->button(0);
        const QRectF buttonRect(button->mapTo(root, QPoint(0, 0)), QSizeF(button->size()));
        const QRectF handle = controller->state().frame(Mode::handle, edge, root->size());
        // The handle's rectangle is in the frame's coordinates here and moveTo() takes screen
        // points, so the frame's corner is added.
        moveTo(controller->panel()->frame().topLeft() + QPointF(handle.center().x(), handle.bottom() + 15));
        const QRectF tip = button->tip()->capsule();
        EXPECT_EQ(tip.height(), 26);
        EXPECT_NEAR(tip.center().y(), buttonRect.center().y(), 0.5);
        if (edge == Edge::left) {
            EXPECT_DOUBLE_EQ(tip.left(), buttonRect.left() + 50);
        } else {
            EXPECT_DOUBLE_EQ(tip.right(), buttonRect.right() - 50);
        }
        // Wider than the button: laid out at its own size.
        EXPECT_GT(tip.width(), QuickButton::side);
        controller->setMode(Mode::handle);
    }
}

// Follows one session through the rows, and the order matters: the second new wallpaper puts the
// first into the history, which enables the row that goes back to it.
TEST_F(EdgeFixture, QuickActionsActOnTheStore) {
    installed();
    controller->setMode(Mode::quick);
    QuickActions* quick = controller->panel()->root()->quickActions();
    auto click = [&](int row) {
        QuickButton* b = quick->button(row);
        // The click goes to the widget itself, in the middle of the button, and needs no hover
        // before it.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(QuickButton::side / 2, QuickButton::side / 2));
    };

    click(0);
    ASSERT_TRUE(store.desktop());
    const Look first = *store.desktop();
    EXPECT_EQ(controller->mode(), Mode::quick);

    const bool motion = store.appliedMotion();
    // Freezing or animating must keep the wallpaper itself; the look is compared with the one from
    // before.
    click(2);
    EXPECT_EQ(store.appliedMotion(), !motion);
    EXPECT_EQ(*store.desktop(), first);
    EXPECT_EQ(quick->button(2)->symbol(), !motion ? "livephoto" : "livephoto.slash");

    click(0);
    ASSERT_FALSE(store.desktopHistory().empty());
    ASSERT_TRUE(quick->button(1)->isEnabled());
    click(1);
    // Going back restores the look from before the second click on row 0, so the toggle of motion
    // in between was not taken for a wallpaper of its own.
    EXPECT_EQ(*store.desktop(), first);

    click(3);
    EXPECT_FALSE(controller->presetsMenu()) << "the menu opens one turn later";
    // Opening a turn later lets the click finish before the menu takes over the mouse.
    time.runDue();
    EXPECT_TRUE(controller->presetsMenu());
    EXPECT_EQ(controller->mode(), Mode::quick);
    controller->presetsMenu()->close();
    // Lets the closing of the menu be dealt with before the next click.
    time.runDue();

    click(4);
    EXPECT_EQ(controller->mode(), Mode::open);
}

// The widget is a square but the handle is round, so a click in the square's corner must not
// count. At (1, 1) the point is about 24 from the centre, well outside the radius of 18.
TEST_F(EdgeFixture, ClicksOnTheHandleCircleOnly) {
    installed();
    HandleGlyph* handle = controller->panel()->root()->handle();
    const QPoint centre = handle->rect().center();
    QTest::mouseClick(handle, Qt::LeftButton, {}, QPoint(1, 1));  // a corner, outside the circle
    EXPECT_EQ(controller->mode(), Mode::handle);
    QTest::mouseClick(handle, Qt::LeftButton, {}, centre);
    EXPECT_EQ(controller->mode(), Mode::quick);
}
