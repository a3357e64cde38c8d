// What a look change costs the live desktop, measured on the real desktop
// window of the display's first screen (1920 by 1080 under the test server) as
// the program applies looks (Store::applyToDesktop, then Wallpaper::apply):
//   lookChange/cold                  looks whose pattern and dither were never drawn in the process
//   lookChange/warm                  the same looks again, their programs alive
//   lookChange/afterBackgroundWarmUp looks never drawn, after the programs were built in the background
//   manyLookChanges                  random looks, each blended and its still written: resident memory
// Figures per change: the longest gap between two frames shown from the click
// on (the desktop asks for 30 frames a second at these looks' speed, so 33 ms
// is a frame on time; steady_gap is the longest in the second before the
// click, with the old look alone), the longest time the main thread was held
// in one go, and the time from the click to the first frame of the blend to
// the new look.
//
// Mesa's shader cache is pointed at an empty folder, as at a first launch
// (--keep-shader-cache uses the user's, as at later launches). Run under
// xvfb-run; TOBRENVALT_LOOK_CHANGES sets the number of random changes (200).
#include "BenchMain.h"
#include "model/Store.h"
#include "platform/Clock.h"
#include "platform/DesktopPicture.h"
#include "platform/RandomSource.h"
#include "platform/Screens.h"
#include "render/RenderDevice.h"
#include "render/Renderer.h"
#include "render/Wallpaper.h"
#include "render/WallpaperWindow.h"
#if __has_include("render/programs/ProgramSet.h")
#include "render/programs/ProgramSet.h"
#define HAS_PROGRAM_SET 1
#endif

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <memory>

namespace {

// Sets nothing; the desktop pictures are not the subject here.
class NoDesktopPicture final : public DesktopPicture {
public:
    QString name() const override { return QStringLiteral("bench"); }
    bool perScreen() const override { return true; }
    bool set(const std::vector<ScreenPicture>&, const std::vector<ScreenInfo>&, QDeadlineTimer) override { return true; }
    std::optional<QString> current(int, const ScreenInfo&, QDeadlineTimer) override { return std::nullopt; }
};

double residentMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
    return 0;
}

int liveProgramCount() {
#ifdef HAS_PROGRAM_SET
    return RenderDevice::get() ? RenderDevice::get()->programs().size() : 0;
#else
    return RenderDevice::get() ? int(RenderDevice::get()->programs.size()) : 0;
#endif
}

Look lookOf(Pattern pattern, Dither dither) {
    Look look;
    look.pattern = pattern;
    look.dither = dither;
    look.speed = 0.8f;  // the desktop's fastest pace, 30 frames a second
    return look;
}

// The desktop as the program runs it: the store, the wallpaper with its live
// window per screen, applies as New Wallpaper makes them.
struct Desktop {
    Desktop(Store& store) : store(store) {
        Wallpaper::setDataFolder(folder.path());
        Wallpaper::Environment environment;
        environment.pictures = std::make_unique<NoDesktopPicture>();
        environment.foreignDesktopWindows = [] { return std::vector<uint32_t>{}; };
        environment.compositorKeepsLiveWindows = [] { return true; };
        wallpaper = std::make_unique<Wallpaper>(std::move(environment));
        store.onApply = [this](bool continueEditorPhase) { wallpaper->apply(continueEditorPhase); };
    }
    ~Desktop() {
        store.onApply = nullptr;
        wallpaper->shutdown();
    }

    WallpaperWindow* window() const { return wallpaper->windows().empty() ? nullptr : wallpaper->windows().front(); }

    struct Change {
        double longestGapMs = 0;    // between two shown frames, from the click
        double longestHoldMs = 0;   // the main thread busy in one go
        double firstBlendMs = -1;   // click to the first frame blending to the new look
        double steadyGapMs = 0;     // the longest gap in the second before the click
    };

    // Applies `look` (animated or still) and watches the window for `seconds`.
    Change apply(const Look& look, bool animated, double seconds) {
        Change change;
        QElapsedTimer clock;
        WallpaperWindow* shown = nullptr;
        int frames = 0;
        double lastFrame = 0;
        double lastTick = 0;
        QTimer watch;
        watch.setTimerType(Qt::PreciseTimer);
        watch.setInterval(1);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const double now = double(clock.nsecsElapsed()) / 1e6;
            change.longestHoldMs = std::max(change.longestHoldMs, now - lastTick);
            lastTick = now;
            if (!shown) shown = window();
            if (!shown || shown->framesDrawn() == frames) return;
            frames = shown->framesDrawn();
            change.longestGapMs = std::max(change.longestGapMs, now - lastFrame);
            lastFrame = now;
            const auto& frame = shown->renderer().lastFrame();
            if (change.firstBlendMs < 0 && frame && frame->lookB == look) change.firstBlendMs = now;
        });
        shown = window();
        frames = shown ? shown->framesDrawn() : 0;
        clock.start();
        watch.start();
        // The look shown so far plays on for a second, for comparison.
        while (clock.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        const double steadyGap = change.longestGapMs;
        change = Change{};
        clock.restart();
        lastFrame = lastTick = 0;
        store.applyToDesktop(look, true, animated, false);  // the click
        while (clock.elapsed() < seconds * 1000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        change.steadyGapMs = steadyGap;
        return change;
    }

    Store& store;
    QTemporaryDir folder;
    std::unique_ptr<Wallpaper> wallpaper;
};

Store* benchStore = nullptr;

// Report of several changes: the median and the worst of each figure.
void report(benchmark::State& state, std::vector<Desktop::Change> changes) {
    auto figure = [&](const char* name, double Desktop::Change::*member) {
        std::vector<double> values;
        for (const auto& change : changes) values.push_back(change.*member);
        std::sort(values.begin(), values.end());
        state.counters[std::string(name) + "_median_ms"] = values[values.size() / 2];
        state.counters[std::string(name) + "_max_ms"] = values.back();
    };
    figure("gap", &Desktop::Change::longestGapMs);
    figure("hold", &Desktop::Change::longestHoldMs);
    figure("first_blend", &Desktop::Change::firstBlendMs);
    figure("steady_gap", &Desktop::Change::steadyGapMs);
    state.counters["programs"] = liveProgramCount();
}

const Look firstLook = lookOf(Pattern::flow, Dither::bayer8);
const std::vector<Look> coldLooks = {
    lookOf(Pattern::mesh, Dither::halftone), lookOf(Pattern::cells, Dither::lines),
    lookOf(Pattern::gem, Dither::diamond),   lookOf(Pattern::water, Dither::ascii),
    lookOf(Pattern::dots, Dither::benday),
};
const std::vector<Look> laterLooks = {
    lookOf(Pattern::aurora, Dither::smooth), lookOf(Pattern::smoke, Dither::posterize),
    lookOf(Pattern::nova, Dither::bayer4),   lookOf(Pattern::spiral, Dither::noise),
};

void lookChange(benchmark::State& state, const std::vector<Look>& looks, bool warmUpFirst) {
    Desktop desktop(*benchStore);
    for (auto _ : state) {
        desktop.apply(firstLook, true, 2.0);
#ifdef HAS_PROGRAM_SET
        if (warmUpFirst) {
            Renderer::warmEverything();
            while (RenderDevice::require().programs().building()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
#else
        if (warmUpFirst) {
            state.SkipWithError("no background warm-up in this build");
            return;
        }
#endif
        std::vector<Desktop::Change> changes;
        for (const Look& look : looks) changes.push_back(desktop.apply(look, true, 2.5));
        report(state, changes);
    }
}
BENCHMARK_CAPTURE(lookChange, cold, coldLooks, false)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(lookChange, warm, coldLooks, false)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(lookChange, afterBackgroundWarmUp, laterLooks, true)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Random looks applied still, each blended in and its still written (as the
// still look's delayed write does, here at once after the blend).
void manyLookChanges(benchmark::State& state) {
    const int count = qEnvironmentVariableIntValue("TOBRENVALT_LOOK_CHANGES") > 0
                          ? qEnvironmentVariableIntValue("TOBRENVALT_LOOK_CHANGES")
                          : 200;
    struct Seeded final : RandomSource {
        uint64_t state = 0x9e3779b97f4a7c15ull;
        uint64_t next64() override { return state = state * 6364136223846793005ull + 1442695040888963407ull; }
    } random;
    Desktop desktop(*benchStore);
    for (auto _ : state) {
        std::vector<double> resident;
        for (int i = 0; i < count; ++i) {
            desktop.apply(Look::random(std::nullopt, random), false, 1.2);
            desktop.wallpaper->flush();  // writes the pending still now
            resident.push_back(residentMegabytes());
        }
        const double first = resident.front();
        const auto lastHalf = resident.begin() + long(resident.size() / 2);
        state.counters["rss_after_first_MB"] = first;
        state.counters["rss_max_above_first_MB"] = *std::max_element(resident.begin(), resident.end()) - first;
        state.counters["rss_last_MB"] = resident.back();
        state.counters["rss_range_last_half_MB"] =
            *std::max_element(lastHalf, resident.end()) - *std::min_element(lastHalf, resident.end());
        // Growth over the last half: the last tenth's mean less the middle tenth's.
        const long tenth = std::max<long>(1, long(resident.size()) / 10);
        auto mean = [](auto from, auto to) { return std::accumulate(from, to, 0.0) / double(std::distance(from, to)); };
        state.counters["rss_drift_last_half_MB"] =
            mean(resident.end() - tenth, resident.end()) - mean(lastHalf, lastHalf + tenth);
        state.counters["changes"] = count;
        state.counters["programs"] = liveProgramCount();
        // The same once the program builders have been idle for a while.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        state.counters["rss_settled_above_first_MB"] = residentMegabytes() - first;
    }
}
BENCHMARK(manyLookChanges)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    const FreshShaderCache shaderCache(argc, argv);
    QApplication app(argc, argv);
    RendererBenchSetup setup;
    if (!setup.ready("bench_look_changes")) return 1;
    benchStore = &setup.store();
    return runRegisteredBenchmarks(argc, argv);
}
