// Offscreen frame times: a tab's worth of thumbnails before any program was
// built, every dither at three wallpaper sizes, the main pass of every dither
// alone, the read-back alone, and the thumbnails again.
// Takes --shader-folder=DIR (ShaderFolderFlag.h) and --keep-shader-cache
// (BenchMain.h: without it Mesa's shader cache starts empty, as at a first
// launch). thumbnailBatchCold measures a cold batch only when it is the first
// benchmark of the process, and thumbnailBatchAfterBackgroundWarmUp only when
// run alone (--benchmark_filter).
#include "BenchMain.h"
#include "ShaderFolderFlag.h"
#include "model/Store.h"
#include "platform/Defaults.h"
#include "render/Readback.h"
#include "render/RenderDevice.h"
#include "render/Renderer.h"
#if __has_include("render/programs/ProgramSet.h")
#include "render/programs/ProgramSet.h"
#endif

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {
const QSize sizes[] = {{1512, 982}, {3024, 1964}, {5120, 2880}};

std::vector<Look> patternTiles() {
    std::vector<Look> looks;
    for (Pattern pattern : Patterns::all()) {
        Look look;
        look.pattern = pattern;
        looks.push_back(look);
    }
    return looks;
}

// The 36 pattern tiles of the editor's Shape tab in one submission, before any
// of their programs was built: the batch waits for the builders.
void thumbnailBatchCold(benchmark::State& state) {
    const std::vector<Look> looks = patternTiles();
    for (auto _ : state) {
        auto images = Renderer::renderImages(looks, 176, 108, 4, false, std::nullopt, 520, 1);
        benchmark::DoNotOptimize(images.back().constBits());
    }
}
BENCHMARK(thumbnailBatchCold)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void offscreenFrame(benchmark::State& state) {
    const QSize size = sizes[state.range(0)];
    Look look;
    look.dither = Dither(state.range(1));
    state.SetLabel(QStringLiteral("%1x%2 %3").arg(size.width()).arg(size.height()).arg(Dithers::name(look.dither)).toStdString());
    Renderer::renderImages({look}, size.width(), size.height(), 4, false, std::nullopt, 1512, 1);  // builds the program
    for (auto _ : state) {
        auto images = Renderer::renderImages({look}, size.width(), size.height(), 4, false, std::nullopt, 1512, 1);
        benchmark::DoNotOptimize(images.front().constBits());
    }
}
BENCHMARK(offscreenFrame)->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}})->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame without target set-up or read-back, waited for with glFinish. The
// photo pattern without a photo has almost no field work, so this is the main
// pass's cost per dither.
void mainPass(benchmark::State& state) {
    const QSize size = sizes[state.range(0)];
    Look look;
    look.pattern = Pattern::image;
    look.dither = Dither(state.range(1));
    state.SetLabel(QStringLiteral("%1x%2 %3").arg(size.width()).arg(size.height()).arg(Dithers::name(look.dither)).toStdString());
    QOpenGLFunctions_3_3_Core& f = *RenderDevice::offscreen().gl;
    ColorTarget target;
    if (!target.make(size.width(), size.height())) return state.SkipWithError("no target");
    double time = 4;
    Renderer::encode(target.framebuffer, look, look, size.width(), size.height(), 1, time, 1512);  // builds the program
    f.glFinish();
    for (auto _ : state) {
        time += 1.0 / 60.0;
        Renderer::encode(target.framebuffer, look, look, size.width(), size.height(), 1, time, 1512);
        f.glFinish();
    }
    target.release();
}
BENCHMARK(mainPass)->ArgsProduct({{1}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}})->Unit(benchmark::kMillisecond)->UseRealTime();

void readBack(benchmark::State& state) {
    const QSize size = sizes[state.range(0)];
    QOpenGLFunctions_3_3_Core& f = *RenderDevice::offscreen().gl;
    ColorTarget target;
    if (!target.make(size.width(), size.height())) return state.SkipWithError("no target");
    f.glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    f.glClear(GL_COLOR_BUFFER_BIT);
    f.glFinish();
    for (auto _ : state) {
        QImage image = readFramebuffer(target.framebuffer, size.width(), size.height());
        benchmark::DoNotOptimize(image.constBits());
    }
    target.release();
}
BENCHMARK(readBack)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The 36 pattern tiles of the editor's Shape tab in one submission.
void thumbnailBatch(benchmark::State& state) {
    const std::vector<Look> looks = patternTiles();
    Renderer::renderImages(looks, 176, 108, 4, false, std::nullopt, 520, 1);  // builds the programs
    for (auto _ : state) {
        auto images = Renderer::renderImages(looks, 176, 108, 4, false, std::nullopt, 520, 1);
        benchmark::DoNotOptimize(images.back().constBits());
    }
}
BENCHMARK(thumbnailBatch)->Unit(benchmark::kMillisecond)->UseRealTime();

#if __has_include("render/programs/ProgramSet.h")
// The editor's first batch after the program's launch-time warm-up has built
// every program (in the background, at idle priority) and its idle turns
// have drawn the ones that stay once on the renderer's context.
void thumbnailBatchAfterBackgroundWarmUp(benchmark::State& state) {
    Renderer::warmEverything();
    ProgramSet& programs = RenderDevice::require().programs();
    while (programs.building()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    for (int turn = 0; turn < 200; ++turn) QCoreApplication::processEvents();  // the idle warm-up draws
    const std::vector<Look> looks = patternTiles();
    for (auto _ : state) {
        auto images = Renderer::renderImages(looks, 176, 108, 4, false, std::nullopt, 520, 1);
        benchmark::DoNotOptimize(images.back().constBits());
    }
    state.counters["programs"] = programs.size();
}
BENCHMARK(thumbnailBatchAfterBackgroundWarmUp)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif
}  // namespace

int main(int argc, char** argv) {
    const QString shaderFolder = takeShaderFolder(argc, argv);
    const FreshShaderCache shaderCache(argc, argv);
    QApplication app(argc, argv);
    RendererBenchSetup setup;
    if (!setup.ready("bench_render"))
        return 1;
    if (!shaderFolder.isEmpty()) Renderer::setShaderFolder(shaderFolder);
    return runRegisteredBenchmarks(argc, argv);
}
