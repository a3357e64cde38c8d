#include "shell/BrandMark.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace Color {
const QColor& brand() {
    static const QColor color = QColor::fromRgbF(0.7490196078431373f, 0.03137254901960784f, 0.06666666666666667f, 1);
    return color;
}
const QColor& cream() {
    static const QColor color = QColor::fromRgbF(0.9333333333333333f, 0.9294117647058824f, 0.9176470588235294f, 1);
    return color;
}
const QColor& ink() {
    static const QColor color = QColor::fromRgbF(0.050980392156862744f, 0.050980392156862744f, 0.050980392156862744f, 1);
    return color;
}
const QColor& hairline() {
    static const QColor color = QColor::fromRgbF(0, 0, 0, 0.1f);
    return color;
}
}  // namespace Color

const std::array<const char*, 24> markRows = {
    "........................",
    "........................",
    ".....RR....RR....RR.....",
    "......RR....RR....RR....",
    "......RR....RR....RR....",
    ".....RR....RR....RR.....",
    "....RR....RR....RR......",
    "....RR....RR....RR......",
    "........................",
    "..RRRRRRRRRRRRRRRRRRRR..",
    ".RCCCCCCCCCCCCCCCCCCCCR.",
    ".RCCCRCCCRRCCCRCCCRCCCR.",
    ".RCCCCCCCCCCCCCCCCCCCCR.",
    ".RRRRRRRRRRRRRRRRRRRRRR.",
    ".RRRCCRRRRRRRRRRRRRRRRR.",
    "..RCRRRRRRRRRRRRRRRRRR..",
    "...RRRRRRRRRRRRRRRRRR...",
    "....RRRRRRRRRRRRRRRR....",
    ".....RRRRRRRRRRRRRR.....",
    ".......RRRRRRRRRR.......",
    ".........RRRRRR.........",
    ".......RRRRRRRRRR.......",
    "........................",
    "........................",
};

namespace {

constexpr int gridSize = 24;
constexpr int firstSteamRow = 2;
constexpr int lastSteamRow = 7;
constexpr int steamPeriod = 6;

// Grid rows that hold the drawing (the status image leaves out the rest).
constexpr int firstDrawnRow = 2, lastDrawnRow = 21, firstDrawnColumn = 1, lastDrawnColumn = 22;

}  // namespace

int markDrawnRow(int row, int64_t steam) {
    if (row < firstSteamRow || row > lastSteamRow)
        return row;
    // Reduce first so that any 64-bit phase is safe to subtract.
    const int phase = int(((steam % steamPeriod) + steamPeriod) % steamPeriod);
    return ((row - firstSteamRow - phase) % steamPeriod + steamPeriod) % steamPeriod + firstSteamRow;
}

void drawMark(QPainter& painter, const QRectF& rect, const std::optional<QColor>& ink, int64_t steam) {
    const double cell = std::min(rect.width(), rect.height()) / gridSize;
    if (!(cell > 0))
        return;
    // The grid is laid out with its origin at the bottom left of `rect`, as
    // rows are counted from the top: y grows upwards here and is turned into
    // painter coordinates (mirrored about the rect's middle) once per cell.
    const double left = rect.center().x() - 12 * cell;
    const double bottom = rect.center().y() - 12 * cell;
    const double mirror = rect.top() + rect.bottom();
    const QColor red = ink.value_or(Color::brand());
    for (int r = 0; r < gridSize; ++r) {
        const int d = markDrawnRow(r, steam);
        for (int c = 0; c < gridSize; ++c) {
            const char kind = markRows[size_t(r)][c];
            const QColor* fill = nullptr;
            if (kind == 'R')
                fill = &red;
            else if (kind == 'C' && !ink)
                fill = &Color::cream();
            if (!fill)
                continue;
            // Half a unit of overlap, rounded outwards to whole units, closes
            // the seams between neighbouring cells.
            const double x = left + c * cell, y = bottom + (23 - d) * cell;
            const double x0 = std::floor(x), x1 = std::ceil(x + cell + 0.5);
            const double y0 = std::floor(y), y1 = std::ceil(y + cell + 0.5);
            painter.fillRect(QRectF(x0, mirror - y1, x1 - x0, y1 - y0), *fill);
        }
    }
}

TobrenvaltMarkView::TobrenvaltMarkView(Ink ink, int64_t steam, QWidget* parent)
    : QWidget(parent), ink_(ink), steam_(steam) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void TobrenvaltMarkView::setInk(Ink ink) {
    if (ink_ == ink)
        return;
    ink_ = ink;
    update();
}

void TobrenvaltMarkView::setSteam(int64_t steam) {
    if (steam_ == steam)
        return;
    steam_ = steam;
    update();
}

void TobrenvaltMarkView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    drawMark(painter, QRectF(rect()),
             ink_ == Ink::cream ? std::optional<QColor>(Color::cream()) : std::nullopt, steam_);
}

namespace {

// The red cells of the drawn area, `cell` pixels each, from `origin`.
QImage paintStatusTemplate(QSize size, double cell, QPointF origin) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int r = firstDrawnRow; r <= lastDrawnRow; ++r)
        for (int c = firstDrawnColumn; c <= lastDrawnColumn; ++c)
            if (markRows[size_t(r)][c] == 'R')
                painter.fillRect(QRectF(origin.x() + (c - firstDrawnColumn) * cell,
                                        origin.y() + (r - firstDrawnRow) * cell, cell, cell),
                                 Qt::black);
    return image;
}

}  // namespace

QImage makeStatusItemImage() {
    QImage image = paintStatusTemplate(QSize(33, 30), 1.5, QPointF(0, 0));
    image.setDevicePixelRatio(2);
    return image;
}

QImage makeStatusItemImage(int cellPixels, int side) {
    const int width = (lastDrawnColumn - firstDrawnColumn + 1) * cellPixels;
    const int height = (lastDrawnRow - firstDrawnRow + 1) * cellPixels;
    return paintStatusTemplate(QSize(side, side), cellPixels,
                               QPointF((side - width) / 2, (side - height) / 2));
}

QIcon makeStatusIcon(const QColor& tint) {
    // The template at its own proportions (16.5 by 15 of a 22 slot), centred:
    // the 44-pixel slot holds its 33 by 30 pixels as they are, the 22-pixel
    // one the same scaled down, so the mark keeps a margin in any tray.
    QImage large(44, 44, QImage::Format_ARGB32_Premultiplied);
    large.fill(Qt::transparent);
    QPainter painter(&large);
    QImage mark = makeStatusItemImage();
    mark.setDevicePixelRatio(1);  // its pixels one to one
    painter.drawImage(QPoint((44 - mark.width()) / 2, (44 - mark.height()) / 2), mark);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(large.rect(), tint);
    painter.end();
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(large.scaled(22, 22, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    icon.addPixmap(QPixmap::fromImage(large));
    return icon;
}
