// What one repaint of each editor control costs (software raster, as on the
// panel): a palette swatch (the Color tab paints a few dozen per scrolled
// frame), a knob, a tile with its thumbnail, the colour field; each repainted
// unchanged (from its cache, as when scrolling) and, for the knob and the
// colour field, with a new value every frame (a drag).
#include "BenchMain.h"
#include "editor/controls/ColorField.h"
#include "editor/controls/Knob.h"
#include "editor/controls/PaletteSwatch.h"
#include "editor/controls/Tile.h"
#include "model/Palette.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

void paintRepeatedly(benchmark::State& state, QWidget& widget, qreal dpr) {
    QImage target(widget.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(dpr);
    for (auto _ : state) {
        target.fill(Qt::black);
        widget.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}

void BM_PaletteSwatch(benchmark::State& state) {
    PaletteSwatch swatch(Palette::builtIn()[3], state.range(1) != 0, [] {});
    swatch.resize(109, PaletteSwatch::fixedHeight);
    paintRepeatedly(state, swatch, qreal(state.range(0)));
}
BENCHMARK(BM_PaletteSwatch)->ArgNames({"dpr", "selected"})->ArgsProduct({{1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);

void BM_Knob(benchmark::State& state) {
    Knob knob(QStringLiteral("Contrast"), Binding<float>::stored(1.15f), {0.5f, 3.0f}, 1.15f);
    knob.resize(340, Knob::fixedHeight);
    paintRepeatedly(state, knob, qreal(state.range(0)));
}
BENCHMARK(BM_Knob)->ArgName("dpr")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_KnobDragStep(benchmark::State& state) {
    auto value = Binding<float>::stored(1.15f);
    Knob knob(QStringLiteral("Contrast"), value, {0.5f, 3.0f}, 1.15f);
    knob.resize(340, Knob::fixedHeight);
    QImage target(knob.size(), QImage::Format_ARGB32_Premultiplied);
    float v = 0.5f;
    for (auto _ : state) {
        v = v >= 3.0f ? 0.5f : v + 0.01f;
        value.set(v);
        target.fill(Qt::black);
        knob.render(&target);
    }
}
BENCHMARK(BM_KnobDragStep)->Unit(benchmark::kMicrosecond);

void BM_Tile(benchmark::State& state) {
    QImage thumbnail(Tile::thumbnailSize, QImage::Format_RGB32);
    thumbnail.fill(qRgb(40, 90, 160));
    Tile tile(QStringLiteral("Flow"), true, thumbnail, QStringLiteral("square"), [] {});
    tile.resize(109, tile.heightForWidth(109));
    paintRepeatedly(state, tile, qreal(state.range(0)));
}
BENCHMARK(BM_Tile)->ArgName("dpr")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_ColorField(benchmark::State& state) {
    ColorField field(Binding<Rgb>::stored(0xE0440E));
    field.resize(320, ColorField::contentHeight);
    field.refresh();
    paintRepeatedly(state, field, qreal(state.range(0)));
}
BENCHMARK(BM_ColorField)->ArgName("dpr")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_ColorFieldDragStep(benchmark::State& state) {
    ColorField field(Binding<Rgb>::stored(0xE0440E));
    field.resize(320, ColorField::contentHeight);
    field.refresh();
    QImage target(field.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        field.adjust(true);
        target.fill(Qt::black);
        field.render(&target);
    }
}
BENCHMARK(BM_ColorFieldDragStep)->Unit(benchmark::kMicrosecond);

// What rendering a widget costs by itself, to tell apart from the above.
void BM_EmptyWidget(benchmark::State& state) {
    QWidget widget;
    widget.resize(340, 28);
    paintRepeatedly(state, widget, 1);
}
BENCHMARK(BM_EmptyWidget)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return runRegisteredBenchmarks(argc, argv);
}
