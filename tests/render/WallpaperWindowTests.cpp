/*
 * Checks the wallpaper's real windows: their window-manager properties, live drawing against a
 * still picture, image orientation, and pausing while covered. Each test sets the screen list
 * before giving the desktop a look, then takes its windows from wallpaper->windows(). applyLook()
 * reaches the wallpaper at once through the store's callback, while launchWith() only stores the
 * look, so refresh() must follow it.
 */
#include "WallpaperTestSupport.h"
#include "platform/X11Windows.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {

bool waitExposed(QWindow* window) { return QTest::qWaitForWindowExposed(window, 5000); }

}  // namespace

TEST_F(WallpaperTest, DesktopWindowsAreDesktopLevelStickyAndTransparentForInput) {
    if (!X11Windows::available()) GTEST_SKIP() << "needs X11";
    setScreens({screenAt(0, 0, 200, 120), screenAt(200, 0, 160, 100)});
    // The look is stored with the store's callback detached, so the windows checked below come
    // from refresh(), as after a restart.
    launchWith(lookB(), true);
    wallpaper->refresh();
    ASSERT_EQ(wallpaper->windows().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        WallpaperWindow* window = wallpaper->windows()[i];
        ASSERT_TRUE(waitExposed(window));
        EXPECT_EQ(window->geometry(), screens[i].geometry);
        const std::optional<X11Windows::WindowInfo> info = X11Windows::inspect(window);
        ASSERT_TRUE(info);
        EXPECT_TRUE(info->types.contains(QStringLiteral("_NET_WM_WINDOW_TYPE_DESKTOP"))) << info->types.join(' ').toStdString();
        for (const char* state : {"_NET_WM_STATE_BELOW", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR",
                                  "_NET_WM_STATE_SKIP_PAGER"})
            EXPECT_TRUE(info->states.contains(QLatin1String(state))) << state;
        // As a window's desktop number, 0xFFFFFFFF means all desktops in the window-manager hints,
        // in line with the sticky state above.
        EXPECT_EQ(info->desktop, std::optional<uint32_t>(0xFFFFFFFF));
        EXPECT_EQ(info->acceptsFocus, std::optional<bool>(false));
        // An empty input region lets clicks fall through to whatever lies beneath.
        EXPECT_TRUE(info->inputRects.empty());
    }
}

TEST_F(WallpaperTest, APlayingWindowDrawsLiveFramesAndAStillOneDoesNot) {
    if (!X11Windows::available()) GTEST_SKIP() << "needs X11";
    setScreens({screenAt(0, 0, 160, 100)});
    applyLook(lookB(), true);
    WallpaperWindow* window = wallpaper->windows()[0];
    ASSERT_TRUE(waitExposed(window));
    EXPECT_TRUE(window->liveRunning());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->framesDrawn() >= 3; }, 5000));

    applyLook(lookA(), false);
    advance(2);
    EXPECT_FALSE(window->liveRunning());
    const int drawn = window->framesDrawn();
    // This wait is in real time: the live frames above arrived without virtual time being moved,
    // so a leftover animation would raise the count here.
    QTest::qWait(150);
    EXPECT_EQ(window->framesDrawn(), drawn);
}

TEST_F(WallpaperTest, TheStillLayerShowsTheImageTopRowFirst) {
    if (!X11Windows::available()) GTEST_SKIP() << "needs X11";
    // Away from the corner where other tests' windows open.
    setScreens({screenAt(1720, 940, 120, 80)});
    launchWith(lookA(), false);
    wallpaper->refresh();
    WallpaperWindow* window = wallpaper->windows()[0];
    ASSERT_TRUE(waitExposed(window));

    // Top half red, bottom half blue: a flip would show blue on top.
    QImage still(120, 80, QImage::Format_RGB32);
    still.fill(qRgb(220, 20, 20));
    for (int y = 40; y < 80; ++y)
        for (int x = 0; x < 120; ++x) still.setPixel(x, y, qRgb(20, 20, 220));
    window->setStillImage(still);
    QCoreApplication::processEvents();
    const QImage shown = window->QWindow::screen()->grabWindow(window->winId()).toImage();
    ASSERT_FALSE(shown.isNull());
    // The grab may be in device pixels. If it is 240 wide, the ratio is 2 and the point (10, 10)
    // is read at (20, 20).
    const qreal ratio = shown.width() / 120.0;
    EXPECT_EQ(QColor(shown.pixel(int(10 * ratio), int(10 * ratio))), QColor(220, 20, 20));
    EXPECT_EQ(QColor(shown.pixel(int(100 * ratio), int(70 * ratio))), QColor(20, 20, 220));
}

TEST_F(WallpaperTest, ExposureChangesReachTheWallpaper) {
    setScreens({screenAt(0, 0, 64, 40)});
    applyLook(lookB(), true);
    WallpaperWindow* window = wallpaper->windows()[0];
    QSignalSpy spy(window, &WallpaperWindow::exposureChanged);
    window->setExposureForTesting(false);
    // No event loop runs in between, so the signal has to be emitted within the call, and once.
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(window->isWindowVisible());
    window->setExposureForTesting(std::nullopt);
}

TEST_F(WallpaperTest, AWindowCoveredByAnotherPausesUntilUncovered) {
    if (!X11Windows::available()) GTEST_SKIP() << "needs X11";
    if (X11Windows::compositorActive()) GTEST_SKIP() << "a compositor hides covering from windows";
    const QRect frame(1500, 700, 100, 60);  // away from other tests' windows
    setScreens({{frame, 1, QStringLiteral("S")}});
    applyLook(lookB(), true);
    WallpaperWindow* window = wallpaper->windows()[0];
    ASSERT_TRUE(waitExposed(window));
    ASSERT_TRUE(window->liveRunning());

    QWindow cover;
    // Bypassing the window manager keeps it from moving or restacking the cover.
    cover.setFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    // Ten pixels more on each side give a 120 by 80 cover at (1490, 690), so no edge of the
    // wallpaper window stays visible.
    cover.setGeometry(frame.adjusted(-10, -10, 10, 10));
    cover.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->livePaused(); }, 5000));
    EXPECT_FALSE(window->liveRunning());

    cover.hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->livePaused(); }, 5000));
    EXPECT_TRUE(window->liveRunning());
}
