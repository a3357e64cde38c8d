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
    QString name() const override { return QStringLiteral("fake"); }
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

    std::vector<std::vector<ScreenPicture>> calls;
    std::vector<qint64> deadlines;  // of every call, in milliseconds of the monotonic clock
    std::map<int, QString> shown;  // absent: the screen shows no picture
    bool failSet = false;
    int answerMs = 0;  // how long current() takes to answer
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
        environment.foreignDesktopWindow = [this] { return foreignDesktop; };
        wallpaper = std::make_unique<Wallpaper>(std::move(environment));
        store->onApply = [this](bool continueEditorPhase) { wallpaper->apply(continueEditorPhase); };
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
    bool foreignDesktop = false;
    std::unique_ptr<Wallpaper> wallpaper;
};
