// Palette extraction from a camera-sized photo, as the editor's photo choice
// runs it on the main thread.
#include "model/PhotoPalette.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Photos by grain amplitude.
std::map<int, QString> photoPaths;

// Smooth colour fields with fine grain, so the JPEG carries the detail (and
// the entropy-decoding cost) of a real photo: the more grain, the larger the
// file and the longer the decoder works through it.
QImage makePhoto(int width, int height, int amplitude) {
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator grain(7);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width, v = double(y) / height;
            const int noise = int(grain.bounded(2 * amplitude + 1)) - amplitude;
            const int r = int(128 + 100 * std::sin(6 * u + 2 * v)) + noise;
            const int g = int(128 + 90 * std::sin(4 * v - 3 * u + 1)) + noise;
            const int b = int(128 + 80 * std::cos(5 * u * v + 2)) + noise;
            row[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    return image;
}

void BM_ExtractPaletteJpeg6000x4000(benchmark::State& state) {
    const QString& path = photoPaths.at(int(state.range(0)));
    state.counters["fileMB"] = double(QFileInfo(path).size()) / 1e6;
    for (auto _ : state) {
        auto colours = extractPalette(path, 5);
        if (colours.size() != 5)
            state.SkipWithError("no palette");
        benchmark::DoNotOptimize(colours);
    }
}
BENCHMARK(BM_ExtractPaletteJpeg6000x4000)->ArgName("grain")->Arg(2)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    for (int amplitude : {2, 12}) {
        const QString path = dir.filePath(QStringLiteral("photo-%1.jpg").arg(amplitude));
        QImageWriter writer(path);
        writer.setQuality(90);
        if (!writer.write(makePhoto(6000, 4000, amplitude)))
            return 1;
        photoPaths[amplitude] = path;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
