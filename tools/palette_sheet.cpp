// Development tool: draws every built-in palette as a labelled swatch (row,
// name, group, its colours as stripes and an ordered-dither ramp across them)
// into one PNG, for reviewing the catalogue by eye. Beside the swatches, and
// on standard output, it lists the catalogue's measures: the closest pairs of
// rows (mean CIEDE2000 over five resampled stops) and the rows with the
// closest neighbouring colours (fixed rows are not compared among themselves).
//
//   palette_sheet [output.png]      (default palette-sheet.png)
#include "model/Palette.h"
#include "model/PaletteMeasures.h"

#include <QColor>
#include <QCommandLineParser>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int columns = 6;
constexpr int cellWidth = 320;
constexpr int cellHeight = 96;
constexpr int margin = 12;
constexpr int stripeHeight = 34;
constexpr int rampHeight = 18;
constexpr int rampPixel = 3;  // coarse pixels, as the wallpapers draw them
constexpr int measuresWidth = 560;
constexpr int measuresListed = 24;
// What the catalogue is held to (the authored rows; see PaletteTests).
constexpr double rowsApartAtLeast = 8.0;
constexpr double stepsApartAtLeast = 10.0;

QColor colourOf(Rgb value) {
    return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

// A left-to-right ramp through the palette, dithered with a 4x4 Bayer matrix,
// so weak steps between neighbouring colours show as they would on a desktop.
void drawRamp(QPainter& painter, const QRect& area, const std::vector<Rgb>& colours) {
    static constexpr int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const int levels = static_cast<int>(colours.size());
    const int across = area.width() / rampPixel;
    const int down = area.height() / rampPixel;
    for (int x = 0; x < across; ++x) {
        const double position = static_cast<double>(x) / (across - 1) * (levels - 1);
        for (int y = 0; y < down; ++y) {
            const double threshold = (bayer[y % 4][x % 4] + 0.5) / 16.0;
            const int lower = static_cast<int>(position);
            const int level = qMin(levels - 1, lower + (position - lower > threshold ? 1 : 0));
            painter.fillRect(area.x() + x * rampPixel, area.y() + y * rampPixel, rampPixel, rampPixel,
                             colourOf(colours[static_cast<size_t>(level)]));
        }
    }
}

void drawCell(QPainter& painter, const QRect& cell, int index, const Palette& palette) {
    const QRect stripes(cell.x(), cell.y(), cell.width(), stripeHeight);
    const int count = static_cast<int>(palette.hex.size());
    for (int i = 0; i < count; ++i) {
        const int left = stripes.x() + stripes.width() * i / count;
        const int right = stripes.x() + stripes.width() * (i + 1) / count;
        painter.fillRect(left, stripes.y(), right - left, stripes.height(), colourOf(palette.hex[static_cast<size_t>(i)]));
    }
    drawRamp(painter, QRect(cell.x(), stripes.bottom() + 3, cell.width(), rampHeight), palette.hex);

    const QString group = palette.group.isEmpty() ? QStringLiteral("core") : palette.group;
    const QRect label(cell.x(), stripes.bottom() + rampHeight + 6, cell.width(), cell.bottom() - stripes.bottom() - rampHeight - 6);
    painter.setPen(QColor(0xE8, 0xE6, 0xE0));
    painter.drawText(label, Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("%1  %2").arg(index, 3).arg(palette.name));
    painter.setPen(QColor(0x90, 0x90, 0x98));
    painter.drawText(label, Qt::AlignRight | Qt::AlignTop, group);
}

void drawSmallRamp(QPainter& painter, const QRect& area, const std::vector<Rgb>& colours) {
    const int count = static_cast<int>(colours.size());
    for (int i = 0; i < count; ++i) {
        const int left = area.x() + area.width() * i / count;
        const int right = area.x() + area.width() * (i + 1) / count;
        painter.fillRect(left, area.y(), right - left, area.height(), colourOf(colours[static_cast<size_t>(i)]));
    }
}

QString rowLabel(int row) { return QStringLiteral("%1 %2").arg(row, 3).arg(Palette::builtIn()[static_cast<size_t>(row)].name); }

// The measures panel: closest row pairs, each with both ramps, then the rows
// with the closest neighbouring colours. Values under the limits are marked.
void drawMeasures(QPainter& painter, const QRect& area, const std::vector<PaletteMeasures::RowPair>& pairs,
                  const std::vector<PaletteMeasures::RowStep>& steps) {
    const std::vector<Palette>& rows = Palette::builtIn();
    const QColor text(0xE8, 0xE6, 0xE0), dim(0x90, 0x90, 0x98), warn(0xFF, 0x70, 0x60);
    const int line = 22;
    int y = area.y();
    const auto heading = [&](const QString& title) {
        painter.setPen(text);
        painter.drawText(QRect(area.x(), y, area.width(), line), Qt::AlignLeft | Qt::AlignVCenter, title);
        y += line;
    };
    // One entry: the measure (marked when under its limit), then each row's
    // label and ramp on a line of its own.
    const auto entry = [&](double difference, double limit, std::initializer_list<int> entryRows) {
        const int height = 18;
        const int total = height * static_cast<int>(entryRows.size());
        painter.setPen(difference < limit ? warn : text);
        painter.drawText(QRect(area.x(), y, 52, total), Qt::AlignRight | Qt::AlignVCenter, QString::number(difference, 'f', 2));
        painter.setPen(dim);
        int top = y;
        for (int row : entryRows) {
            painter.drawText(QRect(area.x() + 60, top, 230, height), Qt::AlignLeft | Qt::AlignVCenter, rowLabel(row));
            drawSmallRamp(painter, QRect(area.x() + 300, top + 2, 240, height - 4), rows[static_cast<size_t>(row)].hex);
            top += height;
        }
        y += total + 6;
    };
    heading(QStringLiteral("Closest rows: mean CIEDE2000, five stops (at least %1)").arg(rowsApartAtLeast));
    for (size_t i = 0; i < pairs.size() && i < static_cast<size_t>(measuresListed); ++i)
        entry(pairs[i].difference, rowsApartAtLeast, {pairs[i].first, pairs[i].second});
    y += line;
    heading(QStringLiteral("Closest neighbouring colours: CIEDE2000 (at least %1)").arg(stepsApartAtLeast));
    for (size_t i = 0; i < steps.size() && i < static_cast<size_t>(measuresListed); ++i)
        entry(steps[i].difference, stepsApartAtLeast, {steps[i].row});
}

void printMeasures(const std::vector<PaletteMeasures::RowPair>& pairs, const std::vector<PaletteMeasures::RowStep>& steps) {
    const auto under = [](auto list, double limit) {
        return std::count_if(list.begin(), list.end(), [&](const auto& item) { return item.difference < limit; });
    };
    std::printf("closest rows (mean CIEDE2000 over five stops; %ld pairs under %.0f):\n",
                static_cast<long>(under(pairs, rowsApartAtLeast)), rowsApartAtLeast);
    for (size_t i = 0; i < pairs.size() && i < static_cast<size_t>(measuresListed); ++i)
        std::printf("  %6.2f  %-22s %s\n", pairs[i].difference, qPrintable(rowLabel(pairs[i].first)),
                    qPrintable(rowLabel(pairs[i].second)));
    std::printf("closest neighbouring colours (CIEDE2000; %ld authored rows under %.0f):\n",
                static_cast<long>(under(steps, stepsApartAtLeast)), stepsApartAtLeast);
    for (size_t i = 0; i < steps.size() && i < static_cast<size_t>(measuresListed); ++i)
        std::printf("  %6.2f  %s\n", steps[i].difference, qPrintable(rowLabel(steps[i].row)));
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws the built-in palettes into a PNG."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("PNG to write (default palette-sheet.png)"));
    parser.process(app);
    const QStringList arguments = parser.positionalArguments();
    const QString output = arguments.isEmpty() ? QStringLiteral("palette-sheet.png") : arguments.first();

    const std::vector<Palette>& rows = Palette::builtIn();
    const int lines = (static_cast<int>(rows.size()) + columns - 1) / columns;
    const int swatchesWidth = margin + columns * (cellWidth + margin);
    QImage sheet(swatchesWidth + measuresWidth + margin, margin + lines * (cellHeight + margin), QImage::Format_RGB32);
    sheet.fill(QColor(0x30, 0x30, 0x34));

    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);
    for (int index = 0; index < static_cast<int>(rows.size()); ++index) {
        const QRect cell(margin + (index % columns) * (cellWidth + margin), margin + (index / columns) * (cellHeight + margin),
                         cellWidth, cellHeight);
        drawCell(painter, cell, index, rows[static_cast<size_t>(index)]);
    }
    const std::vector<PaletteMeasures::RowPair> pairs = PaletteMeasures::closestRowPairs();
    const std::vector<PaletteMeasures::RowStep> steps = PaletteMeasures::closestSteps();
    drawMeasures(painter, QRect(swatchesWidth, margin, measuresWidth, sheet.height() - 2 * margin), pairs, steps);
    painter.end();
    printMeasures(pairs, steps);

    if (!sheet.save(output, "PNG")) {
        std::fprintf(stderr, "palette_sheet: cannot write %s\n", qPrintable(output));
        return 1;
    }
    return 0;
}
