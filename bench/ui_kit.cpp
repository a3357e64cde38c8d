// Costs of the painting and animation kit on the paths that run per frame:
// a shadow blurred afresh (an animating size), a cached shadow, a symbol
// drawn from its cache and rendered anew, and one driver frame.
#include "BenchMain.h"
#include "platform/Symbol.h"
#include "ui/AnimatedValue.h"
#include "ui/AnimationDriver.h"
#include "ui/Shapes.h"
#include "ui/SoftShadow.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// The capsule of the quick column at a size that changes every frame, as
// during a mode change: no cache hits.
void BM_ShadowBlurredAfresh(benchmark::State& state) {
    const qreal dpr = qreal(state.range(0));
    int frame = 0;
    for (auto _ : state) {
        SoftShadow::clearCache();
        const QImage image = SoftShadow::blurredImage(QSize(int((48 + frame % 7) * dpr), int(240 * dpr)), 24 * dpr,
                                                      6 * dpr, QColor(0, 0, 0, 77));
        benchmark::DoNotOptimize(image.constBits());
        ++frame;
    }
}
BENCHMARK(BM_ShadowBlurredAfresh)->ArgName("dpr")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The open editor's shadow painted from its cached nine slices.
void BM_ShadowPaintedFromCache(benchmark::State& state) {
    const qreal dpr = qreal(state.range(0));
    QImage target(int(372 * dpr), int(760 * dpr), QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(dpr);
    const ShadowStyle style{QColor(0, 0, 0, 77), 14, QPointF(0, 4), state.range(1) != 0};
    for (auto _ : state) {
        target.fill(Qt::transparent);
        QPainter painter(&target);
        SoftShadow::paint(painter, QRectF(12, 20, 312, 720), 22, style);
    }
}
BENCHMARK(BM_ShadowPaintedFromCache)
    ->ArgNames({"dpr", "opaque"})
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// Only the fill of the target, to tell it apart from the shadow above.
void BM_TargetFillOnly(benchmark::State& state) {
    const qreal dpr = qreal(state.range(0));
    QImage target(int(372 * dpr), int(760 * dpr), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        target.fill(Qt::transparent);
}
BENCHMARK(BM_TargetFillOnly)->ArgName("dpr")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_SymbolFromCache(benchmark::State& state) {
    for (auto _ : state) {
        const QPixmap pixmap = Symbol::pixmap(QStringLiteral("shuffle"), 13, SymbolWeight::medium, Qt::white, 2);
        benchmark::DoNotOptimize(pixmap.cacheKey());
    }
}
BENCHMARK(BM_SymbolFromCache)->Unit(benchmark::kMicrosecond);

void BM_SymbolRenderedAnew(benchmark::State& state) {
    int shade = 0;
    for (auto _ : state) {
        // A colour never asked for before misses the cache.
        const QPixmap pixmap =
            Symbol::pixmap(QStringLiteral("livephoto.slash"), 13, SymbolWeight::medium, QColor::fromRgb(QRgb(shade++)), 2);
        benchmark::DoNotOptimize(pixmap.cacheKey());
    }
}
BENCHMARK(BM_SymbolRenderedAnew)->Unit(benchmark::kMicrosecond);

void BM_RoundedRectPath(benchmark::State& state) {
    for (auto _ : state) {
        const QPainterPath path = Shapes::roundedRect(QRectF(12, 20, 312, 720), 22);
        benchmark::DoNotOptimize(path.elementCount());
    }
}
BENCHMARK(BM_RoundedRectPath)->Unit(benchmark::kNanosecond);

// One frame of the driver with n springs in flight.
void BM_DriverFrame(benchmark::State& state) {
    std::vector<std::unique_ptr<AnimatedValue>> values;
    for (int i = 0; i < state.range(0); ++i)
        values.push_back(std::make_unique<AnimatedValue>(0));
    double target = 1;
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& value : values)
            value->springTo(target, 0.42, 0.8);
        target = -target;
        state.ResumeTiming();
        AnimationDriver::shared().tick();
    }
}
BENCHMARK(BM_DriverFrame)->ArgName("values")->Arg(8)->Arg(64)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return runRegisteredBenchmarks(argc, argv);
}
