// The still path a user waits on after applying a still look: render at the
// screen's size, read back, encode the PNG and write it; beside it the same
// sized dithered picture made by ImageMagick, and the PNG encoder settings.
#include "BenchMain.h"
#include "model/Store.h"
#include "platform/Defaults.h"
#include "platform/Screens.h"
#include "render/Renderer.h"
#include "render/Wallpaper.h"
#include "render/WallpaperPng.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The stillPath and imageMagick benchmarks receive an index into this table as their first
// argument, and nothing checks its range. Their registrations spell out 0 to 2, so a fourth size
// is measured only once those lists name it, and removing one without shortening them reads past
// the end.
const QSize sizes[] = {{1920, 1080}, {3024, 1964}, {5120, 2880}};

// Made on the first call and kept until the process exits, when QTemporaryDir deletes the folder
// with its contents. The benchmarks write fixed file names into it, so each pass replaces the
// picture of the one before.
QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

Look benchLook(Dither dither) {
    Look look;
    look.dither = dither;
    return look;
}

std::string label(QSize size, const QString& extra = {}) {
    return QStringLiteral("%1x%2%3").arg(size.width()).arg(size.height()).arg(extra).toStdString();
}

// Render, read back, encode, write: timed in parts, reported per iteration.
void stillPath(benchmark::State& state) {
    const QSize size = sizes[state.range(0)];
    const Look look = benchLook(Dither(state.range(1)));
    state.SetLabel(label(size, QLatin1Char(' ') + Dithers::name(look.dither)));
    const ScreenInfo screen{QRect(QPoint(), size), 1, QStringLiteral("bench")};
    const QString path = scratch().filePath(QStringLiteral("still.png"));
    Wallpaper::renderStill(screen, look);  // builds the programs

    // The three times add up over all iterations and are divided at the end, while bytes keeps
    // only the size of the last picture.
    double renderMs = 0, encodeMs = 0, writeMs = 0, bytes = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QImage image = Wallpaper::renderStill(screen, look);
        renderMs += timer.nsecsElapsed() / 1e6;
        timer.restart();
        const std::optional<QByteArray> png = WallpaperPng::encode(image);
        encodeMs += timer.nsecsElapsed() / 1e6;
        timer.restart();
        QSaveFile file(path);
        // The test for an empty png comes first because the later operands dereference it. The
        // commit belongs to the timed write: QSaveFile writes to a temporary file and puts it
        // under its final name only there.
        if (!png || !file.open(QIODevice::WriteOnly) || file.write(*png) != png->size() || !file.commit()) {
            state.SkipWithError("the picture could not be written");
            break;
        }
        writeMs += timer.nsecsElapsed() / 1e6;
        bytes = double(png->size());
    }
    const double n = double(state.iterations());
    state.counters["render_ms"] = renderMs / n;
    state.counters["encode_ms"] = encodeMs / n;
    state.counters["write_ms"] = writeMs / n;
    // A ratio of sums needs no division by n: totals of 30, 60 and 10 ms give 0.6.
    state.counters["encode_share"] = encodeMs / (renderMs + encodeMs + writeMs);
    state.counters["png_kB"] = bytes / 1024;
}
BENCHMARK(stillPath)
    ->ArgsProduct({{0, 1, 2}, {int(Dither::bayer8), int(Dither::smooth)}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// ImageMagick making a dithered plasma picture of the same size.
void imageMagick(benchmark::State& state) {
    const QSize size = sizes[state.range(0)];
    state.SetLabel(label(size));
    const QString out = scratch().filePath(QStringLiteral("magick.png"));
    for (auto _ : state) {
        // Started before the process is, so the time includes launching convert as well as its
        // drawing, encoding and writing.
        QElapsedTimer timer;
        timer.start();
        QProcess convert;
        convert.start(QStringLiteral("convert"),
                      {QStringLiteral("-size"), QStringLiteral("%1x%2").arg(size.width()).arg(size.height()),
                       QStringLiteral("plasma:fractal"), QStringLiteral("-ordered-dither"), QStringLiteral("o8x8,4"),
                       out});
        // The -1 waits without a time limit. A convert that cannot be started also ends up here,
        // since waitForFinished then returns false.
        if (!convert.waitForFinished(-1) || convert.exitCode() != 0) {
            state.SkipWithError("convert failed (is imagemagick installed?)");
            break;
        }
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
}
BENCHMARK(imageMagick)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// Encoder settings on a 5120x2880 picture: time per encode, file size.
struct EncoderChoice {
    const char* name;
    // Chooses the branch in encoderSetting: true uses qtQuality and ignores spng, false the
    // reverse.
    bool qt;
    // -1 leaves QImageWriter at its default quality.
    int qtQuality;
    WallpaperPng::Settings spng;
};
// Rows are picked by position, and the names serve only as labels, so a changed setting needs its
// name changed by hand. The program row calls WallpaperPng::standard() and so follows that
// function.
const EncoderChoice choices[] = {
    {"qt default", true, -1, {}},
    {"qt quality 50", true, 50, {}},
    {"qt quality 90 (zlib 0)", true, 90, {}},
    {"spng palette, up, rle (program)", false, 0, WallpaperPng::standard()},
    {"spng palette, up, zlib 1", false, 0, {true, 32, 1, 0}},
    {"spng palette, up, zlib 6", false, 0, {true, 32, 6, 0}},
    {"spng palette, all filters, zlib 6", false, 0, {true, 248, 6, 0}},
    {"spng rgb, up, rle", false, 0, {false, 32, 6, 3}},
    {"spng rgb, up, zlib 1", false, 0, {false, 32, 1, 0}},
    {"spng rgb, none, zlib 1", false, 0, {false, 8, 1, 0}},
};

void encoderSetting(benchmark::State& state) {
    const EncoderChoice& choice = choices[state.range(0)];
    const Look look = benchLook(Dither(state.range(1)));
    state.SetLabel(std::string(choice.name) + ", " + Dithers::name(look.dither).toStdString());
    // Rendered once ahead of the loop, so the timing covers encoding alone and every pass encodes
    // the same pixels.
    const QImage image = Wallpaper::renderStill({QRect(0, 0, 5120, 2880), 1, QStringLiteral("bench")}, look);
    double bytes = 0;
    for (auto _ : state) {
        if (choice.qt) {
            // A new buffer for each pass keeps its size that of one encoded picture.
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, "png");
            writer.setQuality(choice.qtQuality);
            writer.write(image);
            bytes = double(buffer.size());
        } else {
            bytes = double(WallpaperPng::encode(image, choice.spng)->size());
        }
    }
    state.counters["png_kB"] = bytes / 1024;
}
// CreateDenseRange includes its upper end, hence the minus 1: ten choices give 0 to 9, and with
// two dithers 20 runs. New rows are picked up without a change here.
BENCHMARK(encoderSetting)
    ->ArgsProduct({benchmark::CreateDenseRange(0, int(std::size(choices)) - 1, 1),
                   {int(Dither::bayer8), int(Dither::smooth)}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Declared after app and before the run, so it outlives every benchmark and is destroyed
    // before the application object.
    RendererBenchSetup setup;
    if (!setup.ready("bench_wallpaper"))
        return 1;
    return runRegisteredBenchmarks(argc, argv);
}
