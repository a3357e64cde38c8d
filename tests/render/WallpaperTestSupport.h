#pragma once

#include "RenderTestSupport.h"
#include "platform/DesktopPicture.h"
#include "platform/Screens.h"
#include "platform/VirtualTime.h"
#include "render/Wallpaper.h"
#include "render/WallpaperWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <map>
#include <memory>
#include <optional>
#include <vector>

// A desktop that records what it is asked to show and answers what each
// screen shows.
class FakeDesktopPicture final : public DesktopPicture {
public:
    QString name() const override { return backendName; }
    bool perScreen() const override { return true; }
    bool set(const std::vector<ScreenPicture>& pictures, const std::vector<ScreenInfo>&,
             QDeadlineTimer deadline) override {
        deadlines.push_back(deadline.deadline());
        calls.push_back(pictures);
        for (const ScreenPicture& picture : pictures) shown[picture.screenIndex] = picture.path;
        return !failSet;
    }
    std::optional<QString> current(int screenIndex, const ScreenInfo&, QDeadlineTimer deadline) override {
        deadlines.push_back(deadline.deadline());
        QThread::msleep(answerMs);
        const auto found = shown.find(screenIndex);
        if (found == shown.end()) return std::nullopt;
        return found->second;
    }

    // The paths handed over in call `i` (the last one when -1).
    QStringList pathsSet(int i = -1) const {
        QStringList paths;
        for (const ScreenPicture& picture : calls.at(i < 0 ? calls.size() - 1 : size_t(i))) paths << picture.path;
        return paths;
    }

    std::vector<std::vector<ScreenPicture>> calls;
    std::vector<qint64> deadlines;  // of every call, in milliseconds of the monotonic clock
    std::map<int, QString> shown;  // absent: the screen shows no picture
    bool failSet = false;
    int answerMs = 0;  // how long current() takes to answer
    QString backendName = QStringLiteral("fake");
};

inline ScreenInfo screenAt(int x, int y, int width, int height, qreal scale = 1) {
    return {QRect(x, y, width, height), scale, QStringLiteral("S%1").arg(x)};
}

// A wallpaper over a store of its own, a fake desktop, a screen list the test
// sets, virtual time and a data folder in a temporary directory.
class WallpaperTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (HasFatalFailure()) return;
        timeScope = std::make_unique<VirtualTime::Scope>(time);
        ASSERT_TRUE(data.isValid());
        Wallpaper::setDataFolder(data.path());
        setScreens({screenAt(0, 0, 64, 40), screenAt(64, 0, 48, 32)});
        makeWallpaper();
    }

    void TearDown() override {
        wallpaper.reset();
        Screens::setProvider({});
        Wallpaper::setDataFolder(QString());
        timeScope.reset();
        RenderTest::TearDown();
    }

    void makeWallpaper() {
        Wallpaper::Environment environment;
        auto fake = std::make_unique<FakeDesktopPicture>();
        desktop = fake.get();
        environment.pictures = std::move(fake);
        environment.foreignDesktopWindows = [this] {
            return foreignDesktop ? std::vector<uint32_t>{foreignWindow} : std::vector<uint32_t>{};
        };
        environment.compositorKeepsLiveWindows = [this] { return compositorKeepsLive; };
        wallpaper = std::make_unique<Wallpaper>(std::move(environment));
        store->onApply = [this](bool continueEditorPhase) { wallpaper->apply(continueEditorPhase); };
    }

    // A wallpaper that chooses its backend as in a session that names no
    // desktop: by the desktop program whose window is there (xfdesktop while
    // `foreignDesktop`, else none). `backends` collects each one made.
    void makeUnnamedSessionWallpaper() {
        wallpaper.reset();
        Wallpaper::Environment environment;
        environment.choosePictures = [this] {
            auto fake = std::make_unique<FakeDesktopPicture>();
            fake->backendName = foreignDesktop ? QStringLiteral("xfce") : QStringLiteral("x11-root");
            // What xfdesktop shows before it is told otherwise.
            if (foreignDesktop) fake->shown[0] = fake->shown[1] = QStringLiteral("/usr/share/backgrounds/default.png");
            backends.push_back(fake.get());
            return fake;
        };
        environment.foreignDesktopWindows = [this] {
            return foreignDesktop ? std::vector<uint32_t>{foreignWindow} : std::vector<uint32_t>{};
        };
        environment.compositorKeepsLiveWindows = [this] { return compositorKeepsLive; };
        wallpaper = std::make_unique<Wallpaper>(std::move(environment));
        desktop = backends.front();
    }

    void setScreens(std::vector<ScreenInfo> list) {
        screens = std::move(list);
        Screens::setProvider([this] { return screens; });
    }

    // Applies a look to the desktop as the menus do.
    void applyLook(const Look& look, bool motion, bool continueEditorPhase = false) {
        store->applyToDesktop(look, true, motion, continueEditorPhase);
    }

    // A desktop look stored by an earlier run: set while nobody listens.
    void launchWith(const Look& look, bool motion) {
        const auto listener = store->onApply;
        store->onApply = nullptr;
        store->applyToDesktop(look, true, motion, false);
        store->onApply = listener;
    }

    // Lets background writes finish and their results arrive.
    void settle() {
        wallpaper->waitForWrites();
        QCoreApplication::processEvents();
    }

    // The session's windows changed: the wallpaper looks at the desktop
    // windows again, and what that starts lands.
    void desktopWindowsChanged() {
        wallpaper->recheckForeignDesktop();
        settle();
    }

    // Moves virtual time and lets every write it started land.
    void advance(double seconds) {
        time.advance(seconds);
        settle();
    }

    QStringList latestPictures() {
        return defaults->stringListValue(QStringLiteral("latestPictures")).value_or(QStringList());
    }

    QStringList wallFiles() const {
        return QDir(Wallpaper::wallpapersFolder()).entryList({QStringLiteral("wall-*")}, QDir::Files, QDir::Name);
    }

    static Look lookA() {
        Look look;
        look.pattern = Pattern::plasma;
        look.palette = 3;
        return look;
    }
    static Look lookB() {
        Look look;
        look.pattern = Pattern::ripple;
        look.palette = 7;
        look.pixel = 4;
        return look;
    }

    VirtualTime time;
    std::unique_ptr<VirtualTime::Scope> timeScope;
    QTemporaryDir data;
    std::vector<ScreenInfo> screens;
    FakeDesktopPicture* desktop = nullptr;  // owned by the wallpaper
    bool foreignDesktop = false;  // another program shows its desktop window
    bool compositorKeepsLive = true;  // the compositor keeps desktop windows behind the others
    uint32_t foreignWindow = 0x400001;  // that window's id
    std::vector<FakeDesktopPicture*> backends;  // owned by the wallpaper, the latest in use
    std::unique_ptr<Wallpaper> wallpaper;
};
