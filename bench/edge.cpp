// What the edge handle costs while it sits on the screen all day: CPU over a
// minute with the pointer away from it (its miniature at 1 frame a second)
// and with the pointer on it (12 frames a second), over a still desktop
// look. The handle runs in this process as in the program, over a store of
// its own; the tray's own resting cost is measured by bench_tray. Needs an X
// server with OpenGL (xvfb-run).
#include "BenchMain.h"
#include "model/Store.h"
#include "platform/Defaults.h"
#include "platform/PointerSource.h"
#include "render/LivePreview.h"
#include "render/PassthroughView.h"
#include "render/Renderer.h"
#include "shell/EdgeController.h"
#include "shell/EdgePanel.h"
#include "shell/HandleGlyph.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

class StillPointer final : public PointerSource {
public:
    QPoint position() const override { return at; }
    void moveTo(const QPoint& point) {
        at = point;
        Q_EMIT moved();
    }
    QPoint at{-1000, -1000};
};

void measure(benchmark::State& state, bool hovering) {
    if (!Renderer::contextAvailable()) {
        state.SkipWithError("needs OpenGL 3.3 on an X server");
        return;
    }
    QTemporaryDir folder;
    Defaults defaults(folder.filePath(QStringLiteral("defaults.json")));
    Store store(defaults);
    Renderer::setStore(&store);
    Look look;
    look.speed = 0.35f;
    store.applyToDesktop(look, false, false, false);  // a still desktop
    StillPointer pointer;
    EdgeController::Environment environment;
    environment.store = &store;
    environment.pointer = &pointer;
    EdgeController controller(environment);
    controller.paceMiniature();
    controller.setInstalled(true);
    controller.install();
    runFor(1.5);  // first frames, shaders built
    if (hovering) {
        pointer.moveTo(controller.screenRect(EdgeState::Mode::handle).center().toPoint());
        runFor(0.5);
    }
    const PassthroughView& view = controller.panel()->root()->handle()->miniature()->view();
    for (auto _ : state) {
        const double before = cpuSecondsOfThisProcess();
        runFor(60);
        const double used = cpuSecondsOfThisProcess() - before;
        state.counters["cpu_percent_of_one_core"] = used / 60.0 * 100.0;
        state.counters["miniature_fps"] = view.preferredFramesPerSecond();
    }
    controller.teardownPanel();
    Renderer::setStore(nullptr);
}

void BM_HandleIdleMinute(benchmark::State& state) { measure(state, false); }
BENCHMARK(BM_HandleIdleMinute)->Unit(benchmark::kSecond)->Iterations(1);

void BM_HandleHoveredMinute(benchmark::State& state) { measure(state, true); }
BENCHMARK(BM_HandleHoveredMinute)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return runRegisteredBenchmarks(argc, argv);
}
