// What the first-run window costs: a first launch of the real program until
// the window has painted its first rendered frame; the CPU of the window
// left open on its welcome step (preview at 60 frames a second, the slide
// show blending every 2.8 s); one frame of the handle demonstration's
// drawing; and the resident memory before the window opens, while it is
// open and after it closed (its live preview's renderer gone). Needs an X
// server with OpenGL (xvfb-run).
#include "BenchMain.h"
#include "model/Store.h"
#include "onboarding/FirstRun.h"
#include "onboarding/HandleDemo.h"
#include "onboarding/OnboardingView.h"
#include "onboarding/OnboardingWindow.h"
#include "onboarding/PreviewPanel.h"
#include "platform/Defaults.h"
#include "platform/LoginItem.h"
#include "render/LivePreview.h"
#include "render/PassthroughView.h"
#include "render/Renderer.h"
#include "ui/Animations.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <optional>

#include <unistd.h>

namespace {

QString programPath() {
    const QByteArray given = qgetenv("TOBRENVALT_PROGRAM");
    if (!given.isEmpty())
        return QString::fromLocal8Bit(given);
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../src/shell/tobrenvalt"));
}

// Launches the real program on a fresh configuration and waits until it
// says its window painted a rendered frame. Seconds from the start, or
// none with the program's log in `log`.
std::optional<double> launchUntilPainted(const QString& cacheFolder, QByteArray& log) {
    QTemporaryDir root;
    for (const char* name : {"config", "data", "runtime"})
        QDir().mkpath(root.filePath(QString::fromLatin1(name)));
    QFile::setPermissions(root.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cacheFolder);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tobrenvalt.firstrun.info=true"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
    QProcess process;
    process.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    process.start(programPath(), QStringList{});
    while (!log.contains("first-run window painted") && process.state() != QProcess::NotRunning &&
           clock.elapsed() < 30000) {
        process.waitForReadyRead(5);
        log += process.readAllStandardError();
    }
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    process.terminate();
    if (!process.waitForFinished(10000))
        process.kill();
    process.waitForFinished(10000);
    if (!log.contains("first-run window painted"))
        return std::nullopt;
    return seconds;
}

// A first launch until the window painted its first rendered frame.
// cache:0 starts with an empty cache folder, as on a machine that never ran
// the program (the driver compiles the shaders); cache:1 keeps the driver's
// shader cache of an earlier launch.
void BM_FirstLaunchToFirstFrame(benchmark::State& state) {
    QTemporaryDir keptCache;
    QByteArray log;
    if (state.range(0) == 1 && !launchUntilPainted(keptCache.path(), log)) {
        state.SkipWithError(log.isEmpty() ? "the program did not start" : log.constData());
        return;
    }
    for (auto _ : state) {
        QTemporaryDir freshCache;
        log.clear();
        const std::optional<double> seconds = launchUntilPainted(state.range(0) == 1 ? keptCache.path() : freshCache.path(), log);
        if (!seconds) {
            state.SkipWithError(log.isEmpty() ? "the program did not start" : log.constData());
            return;
        }
        state.SetIterationTime(*seconds);
    }
}
BENCHMARK(BM_FirstLaunchToFirstFrame)
    ->ArgName("cache")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The program's first run over throwaway settings in this process.
struct OpenWindow {
    QTemporaryDir folder;
    Defaults defaults{folder.filePath(QStringLiteral("defaults.json"))};
    Store store{defaults};
    XdgAutostart loginItem{folder.filePath(QStringLiteral("config"))};
    FirstRun firstRun{store};

    OpenWindow() {
        Renderer::setStore(&store);
        LoginItemService::setShared(&loginItem);
        firstRun.isQuitting = [] { return false; };
    }
    ~OpenWindow() {
        close();
        LoginItemService::setShared(nullptr);
        Renderer::setStore(nullptr);
    }
    bool open() {
        firstRun.showOnboarding();
        return runUntil(
            [this] {
                PreviewPanel* panel = firstRun.window() ? firstRun.window()->view()->previewPanel() : nullptr;
                return panel && panel->preview() && !panel->preview()->view().frame().isNull();
            },
            10);
    }
    void close() {
        if (firstRun.window())
            firstRun.window()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
};

int livePreviewCount() {
    int count = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        count += int(window->findChildren<PassthroughView*>().size());
    return count;
}

// 30 s with the window open on its welcome step.
void BM_WelcomeStepOpen30s(benchmark::State& state) {
    if (!Renderer::contextAvailable()) {
        state.SkipWithError("needs OpenGL 3.3 on an X server");
        return;
    }
    for (auto _ : state) {
        OpenWindow window;
        if (!window.open()) {
            state.SkipWithError("the preview drew no frame");
            return;
        }
        runFor(2);  // past the first blend
        int blends = 0;
        QObject::connect(&window.store, &Store::lookChanged, [&blends] { ++blends; });
        state.counters["cpu_percent_of_one_core"] = cpuPercentWhileRunningFor(30);
        state.counters["starter_looks_shown"] = blends;
    }
}
BENCHMARK(BM_WelcomeStepOpen30s)->Unit(benchmark::kSecond)->Iterations(1);

// One frame of the handle demonstration with its column open and a title
// bubble showing, painted over a preview-sized picture.
void BM_HandleDemoPaint(benchmark::State& state) {
    Animations::InstantScope instant;
    HandleDemo demo({QStringLiteral("shuffle"), QStringLiteral("arrow.uturn.backward"), QStringLiteral("livephoto"),
                     QStringLiteral("slider.horizontal.3")},
                    {QStringLiteral("New wallpaper"), QStringLiteral("Previous wallpaper"),
                     QStringLiteral("Still · click to animate"), QStringLiteral("Open editor")});
    demo.resize(440, 560);
    demo.setStill(true);
    const qreal ratio = state.range(0);
    QImage target(QSize(440, 560) * ratio, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(ratio);
    for (auto _ : state) {
        target.fill(Qt::black);
        QPainter painter(&target);
        demo.paint(painter);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_HandleDemoPaint)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Resident memory before the window opens, while it is open and after it
// closed; the live previews left after the close (none expected).
void BM_MemoryAroundTheWindow(benchmark::State& state) {
    if (!Renderer::contextAvailable()) {
        state.SkipWithError("needs OpenGL 3.3 on an X server");
        return;
    }
    for (auto _ : state) {
        OpenWindow window;
        Renderer::makeCurrent();  // the shared context exists before and after
        runFor(1);
        const double before = residentMiBOfThisProcess();
        if (!window.open()) {
            state.SkipWithError("the preview drew no frame");
            return;
        }
        runFor(6);
        const double open = residentMiBOfThisProcess();
        const int previewsOpen = livePreviewCount();
        window.close();
        runFor(2);
        state.counters["resident_MiB_before"] = before;
        state.counters["resident_MiB_open"] = open;
        state.counters["resident_MiB_after_close"] = residentMiBOfThisProcess();
        state.counters["live_previews_open"] = previewsOpen;
        state.counters["live_previews_after_close"] = livePreviewCount();
    }
}
BENCHMARK(BM_MemoryAroundTheWindow)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return runRegisteredBenchmarks(argc, argv);
}
