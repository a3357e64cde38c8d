#include "WallpaperTestSupport.h"

#include <QImage>

namespace {

double desktopPhase() { return Renderer::phases()[int(Renderer::Source::desktop)]; }

QSet<int> indicesOf(const std::vector<ScreenPicture>& pictures) {
    QSet<int> indices;
    for (const ScreenPicture& picture : pictures) indices.insert(picture.screenIndex);
    return indices;
}

}  // namespace

TEST_F(WallpaperTest, StillLookPlaysLiveThenSettlesToTheWrittenPictures) {
    const int64_t appliedAt = time.wallNow().toMSecsSinceEpoch();
    applyLook(lookA(), false);
    ASSERT_EQ(wallpaper->windows().size(), 2u);
    EXPECT_TRUE(wallpaper->playing());
    for (WallpaperWindow* window : wallpaper->windows()) {
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->livePaused());
        EXPECT_FALSE(window->liveHidden());
    }

    advance(1.79);
    EXPECT_TRUE(desktop->calls.empty());
    EXPECT_TRUE(wallFiles().isEmpty());

    advance(0.02);
    ASSERT_EQ(desktop->calls.size(), 1u);
    const QStringList latest = latestPictures();
    ASSERT_EQ(latest.size(), 2);
    // One request shares one stamp; only the screen index differs.
    const QString stamp = Wallpaper::stamp(appliedAt + 1800);
    EXPECT_EQ(QFileInfo(latest[0]).fileName(), Wallpaper::pictureName(stamp, 0));
    EXPECT_EQ(QFileInfo(latest[1]).fileName(), Wallpaper::pictureName(stamp, 1));
    EXPECT_EQ(indicesOf(desktop->calls[0]), (QSet<int>{0, 1}));
    EXPECT_EQ(QImage(latest[0]).size(), QSize(64, 40));
    EXPECT_EQ(QImage(latest[1]).size(), QSize(48, 32));

    EXPECT_FALSE(wallpaper->playing());
    for (size_t i = 0; i < 2; ++i) {
        WallpaperWindow* window = wallpaper->windows()[i];
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->livePaused());
        EXPECT_TRUE(window->liveHidden());
        EXPECT_FALSE(window->liveRunning());
        // The window shows exactly the picture that was written.
        EXPECT_EQ(window->stillImage().convertToFormat(QImage::Format_RGB32),
                  QImage(latest[int(i)]).convertToFormat(QImage::Format_RGB32));
    }
    EXPECT_FALSE(wallpaper->hasPendingStill());
}

TEST_F(WallpaperTest, OfTwoQuickAppliesOnlyTheSecondIsWritten) {
    applyLook(lookA(), false);
    advance(1.0);
    applyLook(lookB(), false);
    advance(1.0);  // the first apply's 1.8 s have passed
    EXPECT_TRUE(desktop->calls.empty());
    advance(1.0);
    ASSERT_EQ(desktop->calls.size(), 1u);
    const std::vector<QImage> expected = Wallpaper::renderStills(lookB());
    EXPECT_EQ(QImage(latestPictures()[0]).convertToFormat(QImage::Format_RGB32), expected[0]);
}

TEST_F(WallpaperTest, SwitchingToAnimatedWithinTheDelayWritesOnlyTheAnimatedStill) {
    applyLook(lookA(), false);
    advance(1.0);
    applyLook(lookB(), true);
    advance(7.9);
    EXPECT_TRUE(desktop->calls.empty());
    advance(0.2);
    ASSERT_EQ(desktop->calls.size(), 1u);
    // The windows keep playing; only the desktop pictures changed.
    EXPECT_TRUE(wallpaper->playing());
    for (WallpaperWindow* window : wallpaper->windows()) {
        EXPECT_FALSE(window->liveHidden());
        EXPECT_FALSE(window->livePaused());
        EXPECT_TRUE(window->stillImage().isNull());
    }
    advance(30);
    EXPECT_EQ(desktop->calls.size(), 1u);
}

TEST_F(WallpaperTest, FlushWritesAnAnimatedLookAtOnceAndNothingLater) {
    applyLook(lookB(), true);
    advance(3);
    Renderer::phases()[int(Renderer::Source::desktop)] = 17.25;
    wallpaper->flush();
    // Synchronous: set before any event is processed.
    ASSERT_EQ(desktop->calls.size(), 1u);
    EXPECT_EQ(latestPictures().size(), 2);
    EXPECT_EQ(defaults->doubleValue(QStringLiteral("desktopPhase")), 17.25);
    advance(20);
    EXPECT_EQ(desktop->calls.size(), 1u);
}

TEST_F(WallpaperTest, FlushOfAStillLookWritesOnlyWhileItsStillIsPending) {
    applyLook(lookA(), false);
    wallpaper->flush();
    EXPECT_EQ(desktop->calls.size(), 1u);
    advance(5);  // the cancelled settle never runs
    EXPECT_EQ(desktop->calls.size(), 1u);

    applyLook(lookB(), false);
    advance(2);
    ASSERT_EQ(desktop->calls.size(), 2u);
    wallpaper->flush();  // already written: nothing again
    EXPECT_EQ(desktop->calls.size(), 2u);
}

TEST_F(WallpaperTest, ContinueEditorPhaseCarriesTheEditorMomentToTheDesktop) {
    Renderer::phases()[int(Renderer::Source::editor)] = 123.5;
    Renderer::phases()[int(Renderer::Source::desktop)] = 1;
    applyLook(lookA(), true, true);
    EXPECT_EQ(desktopPhase(), 123.5);
    EXPECT_EQ(defaults->doubleValue(QStringLiteral("desktopPhase")), 123.5);

    Renderer::phases()[int(Renderer::Source::editor)] = 99;
    applyLook(lookB(), true, false);
    EXPECT_EQ(desktopPhase(), 123.5);
}

TEST_F(WallpaperTest, LaunchWithAStillLookShowsFreshStillsAndWritesOnce) {
    launchWith(lookA(), false);
    defaults->set(QStringLiteral("desktopPhase"), 42.0);
    wallpaper->refresh();
    EXPECT_EQ(desktopPhase(), 42.0);
    ASSERT_EQ(wallpaper->windows().size(), 2u);
    // Shown at once from a fresh render, before anything is written.
    const std::vector<QImage> expected = Wallpaper::renderStills(lookA());
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(wallpaper->windows()[i]->stillImage(), expected[i]);
    EXPECT_TRUE(desktop->calls.empty());
    settle();
    EXPECT_EQ(desktop->calls.size(), 1u);

    // The phase is read once per run; the same frames are not pictured again.
    defaults->set(QStringLiteral("desktopPhase"), 7.0);
    wallpaper->refresh();
    settle();
    EXPECT_EQ(desktopPhase(), 42.0);
    EXPECT_EQ(desktop->calls.size(), 1u);
}

TEST_F(WallpaperTest, NoScreenAtLaunchThenOneScreenWritesWhenItArrives) {
    launchWith(lookA(), true);
    setScreens({});
    wallpaper->refresh();
    settle();
    EXPECT_TRUE(wallpaper->windows().empty());
    EXPECT_TRUE(desktop->calls.empty());

    setScreens({screenAt(0, 0, 80, 50)});
    wallpaper->refresh();
    settle();
    ASSERT_EQ(wallpaper->windows().size(), 1u);
    EXPECT_EQ(wallpaper->windows()[0]->frame(), QRect(0, 0, 80, 50));
    EXPECT_TRUE(wallpaper->playing());
    ASSERT_EQ(desktop->calls.size(), 1u);
    EXPECT_EQ(QImage(latestPictures()[0]).size(), QSize(80, 50));
}

TEST_F(WallpaperTest, AStillRequestedWithoutScreensIsWrittenByTheNextRefresh) {
    applyLook(lookA(), false);
    const std::vector<ScreenInfo> attached = screens;
    setScreens({});
    advance(2);
    EXPECT_TRUE(wallpaper->pendingStatic());
    EXPECT_TRUE(desktop->calls.empty());

    // Even though nothing about the frames changed since they were pictured.
    setScreens(attached);
    wallpaper->refresh();
    settle();
    EXPECT_FALSE(wallpaper->pendingStatic());
    EXPECT_EQ(desktop->calls.size(), 1u);
}

TEST_F(WallpaperTest, AWriteOvertakenByANewerRequestIsDropped) {
    launchWith(lookB(), true);
    wallpaper->refresh();  // asynchronous write, not yet applied
    time.advance(0.05);    // a later stamp for the flush's files
    wallpaper->flush();    // synchronous, newer
    ASSERT_EQ(desktop->calls.size(), 1u);
    const QStringList flushed = latestPictures();
    settle();
    EXPECT_EQ(desktop->calls.size(), 1u);
    EXPECT_EQ(latestPictures(), flushed);
    // The dropped write's files stay on disk until a later prune.
    EXPECT_EQ(wallFiles().size(), 4);
}

TEST_F(WallpaperTest, AScreenThatCouldNotBePicturedKeepsItsPictureAndEntry) {
    // Screen 0 has no pixels, so its still cannot be rendered.
    setScreens({screenAt(0, 0, 0, 0), screenAt(0, 0, 48, 32)});
    launchWith(lookA(), true);
    wallpaper->refresh();
    settle();
    ASSERT_EQ(desktop->calls.size(), 1u);
    ASSERT_EQ(desktop->calls[0].size(), 1u);
    EXPECT_EQ(desktop->calls[0][0].screenIndex, 1);
    const QStringList latest = latestPictures();
    ASSERT_EQ(latest.size(), 2);
    EXPECT_TRUE(latest[1].endsWith(QStringLiteral("-1.png")));
    EXPECT_TRUE(QFileInfo(latest[1]).isFile());
    EXPECT_FALSE(QFileInfo(latest[0]).isFile());
}

TEST_F(WallpaperTest, ShowingStillsSkipsTheWindowWhoseImageIsMissing) {
    setScreens({screenAt(0, 0, 32, 20), screenAt(32, 0, 0, 0), screenAt(64, 0, 32, 20)});
    launchWith(lookA(), false);
    wallpaper->refresh();
    ASSERT_EQ(wallpaper->windows().size(), 3u);
    EXPECT_TRUE(wallpaper->windows()[0]->isVisible());
    EXPECT_FALSE(wallpaper->windows()[1]->isVisible());
    EXPECT_TRUE(wallpaper->windows()[2]->isVisible());
    EXPECT_FALSE(wallpaper->windows()[0]->stillImage().isNull());
}

TEST_F(WallpaperTest, WindowsFollowTheScreensAndAreRebuiltOnlyWhenFramesChange) {
    launchWith(lookA(), true);
    wallpaper->refresh();
    settle();
    ASSERT_EQ(wallpaper->windows().size(), 2u);
    const WallpaperWindow* first = wallpaper->windows()[0];
    wallpaper->refresh();
    EXPECT_EQ(wallpaper->windows()[0], first);
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(wallpaper->windows()[i]->frame(), screens[i].geometry);

    setScreens({screenAt(0, 0, 64, 40)});
    wallpaper->refresh();
    settle();
    ASSERT_EQ(wallpaper->windows().size(), 1u);
    EXPECT_EQ(desktop->calls.size(), 2u);  // new frames, new stills
}

TEST_F(WallpaperTest, NoDesktopLookOrdersTheWindowsOutAndWritesNothing) {
    wallpaper->refresh();
    wallpaper->apply(false);
    wallpaper->flush();
    advance(10);
    EXPECT_TRUE(desktop->calls.empty());
    EXPECT_FALSE(wallpaper->playing());
    for (WallpaperWindow* window : wallpaper->windows()) EXPECT_FALSE(window->isVisible());
}

TEST_F(WallpaperTest, TheStillLayerStaysBehindTheLiveViewForHalfASecond) {
    launchWith(lookA(), false);
    wallpaper->refresh();
    ASSERT_FALSE(wallpaper->windows()[0]->stillImage().isNull());
    applyLook(lookB(), true);
    advance(0.49);
    EXPECT_FALSE(wallpaper->windows()[0]->stillImage().isNull());
    advance(0.02);
    EXPECT_TRUE(wallpaper->windows()[0]->stillImage().isNull());
}

TEST_F(WallpaperTest, ACoveredWindowPausesItsLiveViewAndResumesWhenSeen) {
    applyLook(lookB(), true);
    WallpaperWindow* window = wallpaper->windows()[0];
    window->setExposureForTesting(false);
    EXPECT_TRUE(window->livePaused());
    EXPECT_FALSE(window->liveRunning());
    window->setExposureForTesting(true);
    EXPECT_FALSE(window->livePaused());
    EXPECT_TRUE(window->liveRunning());

    // A still shown stays paused whatever the exposure does.
    applyLook(lookA(), false);
    advance(2);
    ASSERT_FALSE(wallpaper->playing());
    window = wallpaper->windows()[0];
    window->setExposureForTesting(true);
    EXPECT_TRUE(window->livePaused());
}

TEST_F(WallpaperTest, AForeignDesktopWindowKeepsTheLiveWindowsOut) {
    foreignDesktop = true;
    launchWith(lookB(), true);
    wallpaper->refresh();
    settle();
    EXPECT_TRUE(wallpaper->windows().empty());
    EXPECT_EQ(desktop->calls.size(), 1u);  // the picture carries the look

    // Re-checked at every refresh.
    foreignDesktop = false;
    wallpaper->refresh();
    EXPECT_EQ(wallpaper->windows().size(), 2u);
}

// A compositor that tiles or raises desktop-level windows (asked at every
// refresh: the window manager may name itself after the launch) gets no
// live windows; the desktop picture still carries the look.
TEST_F(WallpaperTest, ACompositorThatDoesNotKeepDesktopWindowsBehindGetsOnlyThePicture) {
    compositorKeepsLive = false;
    launchWith(lookB(), true);
    wallpaper->refresh();
    settle();
    EXPECT_TRUE(wallpaper->windows().empty());
    EXPECT_FALSE(wallpaper->liveWindowsAllowed());
    EXPECT_EQ(desktop->calls.size(), 1u);

    compositorKeepsLive = true;
    wallpaper->refresh();
    EXPECT_EQ(wallpaper->windows().size(), 2u);
    EXPECT_TRUE(wallpaper->windows().front()->isVisible());
}

TEST_F(WallpaperTest, AnIconsWindowAppearingLaterTakesTheLiveWindowsDown) {
    launchWith(lookB(), true);
    wallpaper->refresh();
    settle();
    ASSERT_EQ(wallpaper->windows().size(), 2u);
    const size_t calls = desktop->calls.size();

    // Windows came and went, none of them a desktop: nothing happens.
    wallpaper->recheckForeignDesktop();
    settle();
    EXPECT_EQ(wallpaper->windows().size(), 2u);
    EXPECT_EQ(desktop->calls.size(), calls);

    // The desktop's icons window maps late, as after a slow login.
    foreignDesktop = true;
    wallpaper->recheckForeignDesktop();
    settle();
    EXPECT_TRUE(wallpaper->windows().empty());
    foreignDesktop = false;
    wallpaper->recheckForeignDesktop();
    EXPECT_EQ(wallpaper->windows().size(), 2u);
}

TEST_F(WallpaperTest, ADesktopWindowThatMapsIsGivenTheLatestPicturesAgain) {
    launchWith(lookA(), false);
    wallpaper->refresh();
    settle();
    ASSERT_EQ(desktop->calls.size(), 1u);
    const QStringList latest = latestPictures();
    ASSERT_EQ(latest.size(), 2);

    // The desktop program maps its window: though it is said to show our
    // pictures, it may have dropped them while it started.
    foreignDesktop = true;
    desktopWindowsChanged();
    ASSERT_EQ(desktop->calls.size(), 2u);
    EXPECT_EQ(desktop->pathsSet(), latest);

    // The same window looked at again: nothing to do.
    desktopWindowsChanged();
    EXPECT_EQ(desktop->calls.size(), 2u);

    // The program restarts (a new window), and the user has meanwhile chosen
    // a picture of their own for the first screen: that one is respected.
    desktop->shown[0] = QStringLiteral("/home/someone/Pictures/mine.jpg");
    foreignWindow += 1;
    desktopWindowsChanged();
    ASSERT_EQ(desktop->calls.size(), 3u);
    EXPECT_EQ(desktop->pathsSet(), QStringList{latest[1]});
}

TEST_F(WallpaperTest, InASessionThatNamesNoDesktopTheProgramWhoseWindowMapsTakesThePictures) {
    makeUnnamedSessionWallpaper();
    launchWith(lookA(), false);
    wallpaper->refresh();
    settle();
    ASSERT_EQ(backends.size(), 1u);
    EXPECT_EQ(wallpaper->pictures().name(), QStringLiteral("x11-root"));
    ASSERT_EQ(backends[0]->calls.size(), 1u);
    const QStringList latest = latestPictures();

    // xfdesktop maps its window over the root window: the pictures must go
    // to it, or its own picture hides the look for good.
    foreignDesktop = true;
    desktopWindowsChanged();
    ASSERT_EQ(backends.size(), 2u);
    EXPECT_EQ(wallpaper->pictures().name(), QStringLiteral("xfce"));
    ASSERT_EQ(backends[1]->calls.size(), 1u);
    EXPECT_EQ(backends[1]->pathsSet(), latest);
    EXPECT_TRUE(wallpaper->windows().empty()) << "the live windows would cover its icons";

    // Its window goes (xfdesktop quit): the root pixmap carries the look again.
    foreignDesktop = false;
    desktopWindowsChanged();
    ASSERT_EQ(backends.size(), 3u);
    EXPECT_EQ(wallpaper->pictures().name(), QStringLiteral("x11-root"));
    EXPECT_EQ(backends[2]->calls.size(), 1u);
}

TEST_F(WallpaperTest, ShutdownLetsPendingWritesFinishAndTakesTheWindowsDown) {
    launchWith(lookB(), true);
    wallpaper->refresh();
    ASSERT_EQ(wallpaper->windows().size(), 2u);
    wallpaper->shutdown();
    EXPECT_EQ(desktop->calls.size(), 1u);
    EXPECT_EQ(wallFiles().size(), 2);
    EXPECT_TRUE(wallpaper->windows().empty());
    // A flush after it still writes, at once.
    wallpaper->flush();
    EXPECT_EQ(desktop->calls.size(), 2u);
}
