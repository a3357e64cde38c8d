// Frame cost of every pattern: one encoded frame (field pass and main pass,
// no read-back) into an offscreen framebuffer, waited for with glFinish.
//   dithered   bayer8 at pixel 8 on a 3024 by 1964 target (reference 1512)
//   smooth     cell size 1 (flow to weave) or 2 (silk to neuro), 3024 by 1964
//   small      bayer8 at 560 by 350 and 280 by 175 (previews and the handle)
// Run under xvfb-run; on llvmpipe this is the CPU time the desktop pays: the
// process_cpu_ms counter gives it summed over the driver's threads, which
// varies less than real time on a busy machine.
// Takes --shader-folder=DIR (ShaderFolderFlag.h).

#include "BenchMain.h"
#include "ShaderFolderFlag.h"
#include "model/Look.h"
#include "model/Store.h"
#include "platform/Defaults.h"
#include "render/Renderer.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

struct Target {
    const char* name;
    int width;
    int height;
    Dither dither;
};

const Target targets[] = {
    {"dithered_3024x1964", 3024, 1964, Dither::bayer8},
    {"smooth_3024x1964", 3024, 1964, Dither::smooth},
    {"dithered_560x350", 560, 350, Dither::bayer8},
    {"dithered_280x175", 280, 175, Dither::bayer8},
};

void frame(benchmark::State& state, Pattern pattern, Target target) {
    Renderer::makeCurrent();
    QOpenGLFramebufferObject fbo(target.width, target.height);
    QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
    Look look;
    look.pattern = pattern;
    look.dither = target.dither;
    double time = 4.0;
    // The first frame builds the programs; it is not measured.
    if (!Renderer::encode(fbo.handle(), look, look, target.width, target.height, 1, time, 1512)) {
        state.SkipWithError("frame abandoned");
        return;
    }
    gl->glFinish();
    const double cpuBefore = cpuSecondsOfThisProcess();
    for (auto _ : state) {
        time += 1.0 / 60.0;
        Renderer::encode(fbo.handle(), look, look, target.width, target.height, 1, time, 1512);
        gl->glFinish();
    }
    state.counters["process_cpu_ms"] = (cpuSecondsOfThisProcess() - cpuBefore) * 1000 / double(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
    const QString shaderFolder = takeShaderFolder(argc, argv);
    QGuiApplication app(argc, argv);
    RendererBenchSetup setup;
    if (!setup.ready("bench_patterns"))
        return 1;
    if (!shaderFolder.isEmpty()) Renderer::setShaderFolder(shaderFolder);
    for (const Target& target : targets)
        for (Pattern pattern : Patterns::all()) {
            const std::string name = std::string(target.name) + "/" + Patterns::name(pattern).toStdString();
            benchmark::RegisterBenchmark(name.c_str(), frame, pattern, target)->Unit(benchmark::kMillisecond)->UseRealTime();
        }
    return runRegisteredBenchmarks(argc, argv);
}
