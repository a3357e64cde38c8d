// Renders contact sheets of the pattern library to PNG files, for looking at
// the patterns side by side:
//   patterns.png        every pattern in its own palette, bayer8
//   patterns-thumbs.png the same at the editor's thumbnail size and moment
//   dithers.png         one pattern under every dither mode
//   seeds.png           one pattern at seeds 0 to 8
//   wrap.png            frames just before, at and just after the phase wrap
//   review.png          one pattern on three seeds with bayer8, noise and
//                       smooth, each tile with a desktop's number of cells
//
// usage: contact_sheet <folder> [pattern name] [tile width] [tile height] [palette row]
// (the last sets the palette of the one-pattern sheets; the pattern's own by default)
// Runs with an X server (xvfb-run works); never touches the user's settings.

#include "model/Look.h"
#include "model/Palette.h"
#include "model/Store.h"
#include "platform/Defaults.h"
#include "render/Renderer.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

struct Tile {
    Look look;
    QString label;
    double time = 4.0;
};

struct SheetSize {
    int width = 352;
    int height = 216;
    // Scaled with the tile so a tile shows what a 176-wide thumbnail shows.
    float referenceWidth() const { return 520.0f * float(width) / 176.0f; }
};

// The first row of the palette group named after the pattern, else a core row.
int64_t paletteFor(Pattern pattern) {
    const QString name = Patterns::name(pattern);
    for (const Palette::Group& group : Palette::groups())
        if (group.name == name && !group.rows.empty()) return group.rows.front();
    return int64_t(pattern) % 12;
}

std::optional<Pattern> patternNamed(const QString& name) {
    for (Pattern pattern : Patterns::all())
        if (Patterns::name(pattern).compare(name, Qt::CaseInsensitive) == 0) return pattern;
    return std::nullopt;
}

QImage sheet(const std::vector<Tile>& tiles, int columns, int width, int height, float referenceWidth) {
    const int label = 18;
    const int gap = 4;
    const int rows = (int(tiles.size()) + columns - 1) / columns;
    QImage out(columns * (width + gap) + gap, rows * (height + label + gap) + gap, QImage::Format_RGB32);
    out.fill(QColor(24, 24, 28));
    QPainter painter(&out);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(230, 230, 230));
    for (size_t i = 0; i < tiles.size(); ++i) {
        // One render per tile: tiles of one sheet may differ in time.
        const QImage image =
            Renderer::renderImages({tiles[i].look}, width, height, tiles[i].time, false, std::nullopt, referenceWidth, 1).front();
        const int x = gap + int(i % columns) * (width + gap);
        const int y = gap + int(i / columns) * (height + label + gap);
        if (!image.isNull()) painter.drawImage(x, y, image);
        painter.drawText(QRect(x, y + height, width, label), Qt::AlignLeft | Qt::AlignVCenter, tiles[i].label);
    }
    return out;
}

bool save(const QImage& image, const QDir& folder, const QString& name) {
    const QString path = folder.filePath(name);
    if (!image.save(path)) {
        std::fprintf(stderr, "contact_sheet: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: contact_sheet <folder> [pattern name] [tile width] [tile height] [palette row]\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "contact_sheet: cannot make %s\n", argv[1]);
        return 1;
    }
    const std::optional<Pattern> chosen = patternNamed(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("flow"));
    if (!chosen) {
        std::fprintf(stderr, "contact_sheet: no pattern named %s\n", argv[2]);
        return 2;
    }
    SheetSize size;
    if (argc > 3) size.width = std::max(16, std::atoi(argv[3]));
    if (argc > 4) size.height = std::max(16, std::atoi(argv[4]));

    // A store of its own, so the sheets never read or write the user's settings.
    QTemporaryDir settings;
    Defaults defaults(settings.filePath(QStringLiteral("defaults.json")));
    Store store(defaults);
    Renderer::setStore(&store);
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/DejaVuSansMono-Bold.ttf"));
    if (!Renderer::contextAvailable()) {
        std::fprintf(stderr, "contact_sheet: needs an X server with OpenGL 3.3\n");
        return 1;
    }

    std::vector<Tile> patterns;
    for (Pattern pattern : Patterns::all()) {
        Look look;
        look.pattern = pattern;
        look.palette = paletteFor(pattern);
        look.levels = float(Palette::row(look.palette).hex.size());
        patterns.push_back({look, QStringLiteral("%1 %2").arg(int(pattern)).arg(Patterns::name(pattern))});
    }
    bool ok = save(sheet(patterns, 6, size.width, size.height, size.referenceWidth()), folder, QStringLiteral("patterns.png"));
    // The editor's tiles: 176 by 108 at reference width 520, phase 4.
    ok &= save(sheet(patterns, 6, 176, 108, 520), folder, QStringLiteral("patterns-thumbs.png"));

    Look base;
    base.pattern = *chosen;
    base.palette = argc > 5 ? std::max<int64_t>(0, std::atoll(argv[5])) : paletteFor(*chosen);
    const QString name = Patterns::name(*chosen);

    std::vector<Tile> dithers;
    for (Dither dither : Dithers::all()) {
        Look look = base;
        look.dither = dither;
        dithers.push_back({look, QStringLiteral("%1, %2").arg(name, Dithers::name(dither))});
    }
    ok &= save(sheet(dithers, 5, size.width, size.height, size.referenceWidth()), folder, QStringLiteral("dithers.png"));

    std::vector<Tile> seeds;
    for (int seed = 0; seed <= 8; ++seed) {
        Look look = base;
        look.seed = float(seed);
        seeds.push_back({look, QStringLiteral("%1, seed %2").arg(name).arg(seed)});
    }
    ok &= save(sheet(seeds, 3, size.width, size.height, size.referenceWidth()), folder, QStringLiteral("seeds.png"));

    // One frame apart at 30 frames a second and the default speed.
    const double step = 0.35 / 30.0;
    std::vector<Tile> wrap;
    for (int i = -2; i <= 2; ++i) {
        Look look = base;
        look.grain = 0;  // grain is not part of the motion
        const double time = i < 0 ? Renderer::phaseWrap + i * step : i * step;
        wrap.push_back({look, QStringLiteral("t = %1").arg(time, 0, 'f', 4), time});
    }
    ok &= save(sheet(wrap, 5, size.width, size.height, size.referenceWidth()), folder, QStringLiteral("wrap.png"));

    // Half a 3024 by 1964 desktop at reference width 1512: pixel 8 gives cells
    // of 4 pixels here, so a tile has as many cells as the desktop has.
    std::vector<Tile> review;
    for (float seed : {12.0f, 3.0f, 7.0f})
        for (Dither dither : {Dither::bayer8, Dither::noise, Dither::smooth}) {
            Look look = base;
            look.seed = seed;
            look.dither = dither;
            look.levels = float(Palette::row(look.palette).hex.size());
            review.push_back({look, QStringLiteral("%1, seed %2, %3").arg(name).arg(seed).arg(Dithers::name(dither))});
        }
    ok &= save(sheet(review, 3, 756, 491, 1512), folder, QStringLiteral("review.png"));
    Renderer::setStore(nullptr);
    return ok ? 0 : 1;
}
