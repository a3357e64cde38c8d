// Live views: their display-link states, pass-through clicks, and frames that
// match offscreen renders.
#include "RenderTestSupport.h"

#include "render/FramePlan.h"
#include "render/LivePreview.h"
#include "render/PassthroughView.h"

#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

namespace {
using LinkState = PassthroughView::LinkState;
}

using LiveViewTest = RenderTest;

TEST_F(LiveViewTest, LinkExistsOnlyWhileShownAndNotPaused) {
    Renderer renderer(Renderer::Source::editor);
    QWidget window;
    window.resize(200, 120);
    // The view starts without a parent; setParent below hands it to `window`, which then deletes
    // it as its child.
    PassthroughView* view = renderer.makeView(24);
    EXPECT_EQ(view->linkState(), LinkState::detached) << "a view never shown has no link";
    EXPECT_EQ(view->delegate(), &renderer);
    view->setDelegate(nullptr);  // ticks must not retune the rate under test

    view->setParent(&window);
    window.show();
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(view->linkState(), LinkState::running);
    // The interval is in whole milliseconds, rounded to nearest: 1000 / 24 is 41.67, so 42. In the
    // same way 6 frames give 167 and 60 give 17.
    EXPECT_EQ(view->linkInterval(), 42);  // 24 frames a second
    EXPECT_EQ(view->observerCount(), 3);

    view->setPaused(true);
    EXPECT_EQ(view->linkState(), LinkState::paused);
    // The rate is stored while paused and takes effect on resuming, as the interval of 167 below
    // shows.
    view->setPreferredFramesPerSecond(6);
    EXPECT_EQ(view->linkState(), LinkState::paused) << "a new rate alone starts nothing";
    view->setPaused(false);
    EXPECT_EQ(view->linkState(), LinkState::running);
    EXPECT_EQ(view->linkInterval(), 167);
    view->setPreferredFramesPerSecond(60);
    EXPECT_EQ(view->linkInterval(), 17) << "a running link takes the new rate at once";

    // Hiding drops the link and all three observers, so a hidden view keeps nothing registered.
    // Clearing the pause afterwards must not bring a link back by itself.
    window.hide();
    EXPECT_EQ(view->linkState(), LinkState::detached);
    EXPECT_EQ(view->observerCount(), 0);
    view->setPaused(false);
    EXPECT_EQ(view->linkState(), LinkState::detached) << "no link outside a shown window";
}

TEST_F(LiveViewTest, WakeReplacesRunningLinksOnly) {
    QWidget window;
    window.resize(100, 80);
    auto* running = new PassthroughView(&window);
    auto* paused = new PassthroughView(&window);
    running->setPreferredFramesPerSecond(30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Paused only after the window is exposed, so this view has a link to keep; one never shown
    // would be detached instead.
    paused->setPaused(true);
    // The generation changes when a link is replaced, which the state cannot show: a running link
    // looks the same before and after.
    const int runningBefore = running->linkGeneration();
    const int pausedBefore = paused->linkGeneration();

    PassthroughView::wakeAll();
    EXPECT_EQ(running->linkGeneration(), runningBefore + 1);
    EXPECT_EQ(running->linkState(), LinkState::running);
    // The new link takes over the view's rate of 30, since 1000 / 30 rounds to 33, and does not
    // fall back to a default.
    EXPECT_EQ(running->linkInterval(), 33);
    EXPECT_EQ(paused->linkGeneration(), pausedBefore);
    EXPECT_EQ(paused->linkState(), LinkState::paused);
}

TEST_F(LiveViewTest, ClicksReachTheControlBehind) {
    QWidget window;
    window.resize(160, 120);
    auto* button = new QPushButton(QStringLiteral("handle"), &window);
    button->setGeometry(20, 20, 120, 80);
    auto* preview = new LivePreview(Renderer::Source::thumb, 24, false, &window);
    preview->setGeometry(0, 0, 160, 120);
    // The preview covers the whole window and lies on top, so without pass-through it would be
    // found at every point, the button's included.
    preview->raise();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.childAt(80, 60), button);
    EXPECT_EQ(preview->view().hitTest(QPoint(80, 60)), nullptr);

    QSignalSpy clicked(button, &QPushButton::clicked);
    // The click goes to the native window and not to the button, so Qt itself has to find the
    // widget at that point. Sent straight to the button, it would arrive even with the preview in
    // the way.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(80, 60));
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(LiveViewTest, LiveFrameEqualsTheOffscreenImage) {
    Look look;
    look.pattern = Pattern::ripple;
    look.dither = Dither::halftone;
    store->setLook(look);
    // An unusual phase, so that a frame drawn at time 0 or at another source's phase would not
    // match the offscreen image.
    Renderer::phases()[int(Renderer::Source::editor)] = 17.5;

    QWidget window;
    window.resize(300, 180);
    // Declared after `window` and therefore destroyed first, which takes it off the parent's child
    // list. The other way round, the window would try to delete an object on the stack.
    LivePreview preview(Renderer::Source::editor, 60, true, &window);
    preview.setGeometry(0, 0, 300, 180);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    PassthroughView& view = preview.view();
    // With the link paused, tick() is the only source of frames, so `frame()` is the one drawn
    // below.
    view.setPaused(true);
    warmUp({look});
    view.tick();
    const QImage live = view.frame();
    ASSERT_FALSE(live.isNull());
    const QSize drawable = view.drawableSize();
    EXPECT_EQ(live.size(), drawable);

    // A frozen editor keeps its phase; its reference width follows the screen.
    EXPECT_EQ(Renderer::phases()[int(Renderer::Source::editor)], 17.5);
    const std::optional<ScreenInfo> screen = view.screen();
    ASSERT_TRUE(screen);
    // Both arguments are longer sides in device pixels. On a screen 3024 pixels long, a drawable
    // 600 long gives 1512 * 600 / 3024 = 300.
    const float reference = FramePacing::editorReferenceWidth(
        screen->scale * std::max(screen->geometry.width(), screen->geometry.height()),
        std::max(drawable.width(), drawable.height()));
    // The `true` takes the time from the editor's phase of 17.5, so the 0 before it plays no part.
    QImage offscreen = Renderer::renderImages({look}, drawable.width(), drawable.height(), 0, true, std::nullopt,
                                              reference, 1).front();
    offscreen.setDevicePixelRatio(live.devicePixelRatio());
    EXPECT_EQ(live, offscreen);
}

TEST_F(LiveViewTest, FrozenPreviewDropsItsRateAndFreezingActsNextFrame) {
    Look look;
    look.speed = 0.5f;
    store->setLook(look);
    QWidget window;
    window.resize(120, 80);
    LivePreview preview(Renderer::Source::editor, 60, true, &window);
    preview.setGeometry(0, 0, 120, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The pause keeps the link from drawing in between, so each rate checked here is the result of
    // one known tick.
    preview.view().setPaused(true);
    preview.view().tick();  // long after the last transition
    EXPECT_EQ(preview.view().preferredFramesPerSecond(), 6);
    preview.view().setPaused(false);
    // The tick changed the rate while the view was paused; the link picks it up on resuming, at
    // 1000 / 6 milliseconds.
    EXPECT_EQ(preview.view().linkInterval(), 167);
    preview.view().setPaused(true);

    preview.setFrozen(false);
    // The rate is worked out anew from the frame plan at each tick, so the change of `frozen`
    // shows after this one frame, with no new view or link.
    preview.view().tick();
    EXPECT_EQ(preview.view().preferredFramesPerSecond(), 60);
    EXPECT_EQ(preview.fps(), 60);
    EXPECT_EQ(preview.source(), Renderer::Source::editor);
}

TEST_F(LiveViewTest, MiniatureWakesUpWhileHovered) {
    QWidget window;
    window.resize(60, 60);
    LivePreview preview(Renderer::Source::thumb, 24, false, &window);
    preview.setGeometry(0, 0, 60, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    preview.view().setPaused(true);
    preview.view().tick();
    // The 24 given to the constructor is only a starting rate; the first tick replaces it with the
    // plan's.
    EXPECT_EQ(preview.view().preferredFramesPerSecond(), 1);
    // The panel's state is read through a replaceable function at every tick, so swapping it takes
    // effect without telling the preview.
    Renderer::edgePanelState() = [] { return EdgePanelState{true, true}; };
    preview.view().tick();
    EXPECT_EQ(preview.view().preferredFramesPerSecond(), 12);
}

TEST_F(LiveViewTest, DesktopFramesAreTimedOnTheGpu) {
    QWidget window;
    window.resize(200, 120);
    auto* view = new PassthroughView(&window);
    view->setGeometry(0, 0, 200, 120);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    view->setPaused(true);  // frames come from the test alone
    Renderer renderer(Renderer::Source::desktop);
    view->setDelegate(&renderer);
    warmUp({store->look()});
    view->tick();  // sampled: the first desktop frame
    // The countdown is set to 30 on a frame that is timed and drops by one on each frame that is
    // not, as the second tick shows.
    EXPECT_EQ(renderer.gpuSampleCountdown, 30);
    view->tick();
    EXPECT_EQ(renderer.gpuSampleCountdown, 29);
    // The result arrives when the driver has finished the frame, which on a
    // loaded machine can take a few frames; the sample repeats every 30th.
    for (int frame = 0; frame < 90 && !(renderer.gpuMilliseconds > 0); ++frame) view->tick();
    // The 90 ticks above leave room for several samples, and the loop ends at the first usable
    // result, so a quick machine does not wait for the rest.
    EXPECT_GT(renderer.gpuMilliseconds, 0);
    // The result holds on a slower GPU as well: smoothed times that lower the base from 30 to 20
    // still allow 20, and the ladder stays there at 27 ms.
    EXPECT_EQ(view->preferredFramesPerSecond(), 20) << "the default look's speed of 0.35";
}
