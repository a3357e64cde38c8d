#include "render/GlyphAtlas.h"

#include <QFont>
#include <QFontDatabase>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

namespace {
// The bundled bold monospace face, registered once.
QString fontFamily() {
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/DejaVuSansMono-Bold.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) {
            std::fputs("tobrenvalt: the glyph atlas font :/fonts/DejaVuSansMono-Bold.ttf cannot be loaded\n", stderr);
            std::exit(EXIT_FAILURE);
        }
        return families.first();
    }();
    return family;
}
}  // namespace

QString GlyphAtlas::ramp() { return QStringLiteral(" .,:;-~=+*xoawm#@"); }

namespace {

// A black canvas at 72 dots per inch, where a point is a pixel.
QImage blackCanvas(const QSize& size) {
    QImage canvas(size, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(72 / 0.0254);
    canvas.setDotsPerMeterX(dotsPerMeter);
    canvas.setDotsPerMeterY(dotsPerMeter);
    canvas.fill(Qt::black);
    return canvas;
}

void beginWhiteText(QPainter& painter, QImage& canvas, const QFont& font) {
    painter.begin(&canvas);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(Qt::white);
}

// The box of the pixels a glyph inks when drawn with its origin at `origin`,
// found by drawing it: font metrics can disagree with the rasteriser about
// where small marks such as '-' or '*' land.
QRect inkBox(const QFont& font, const QString& glyph, const QPoint& origin, const QSize& size) {
    QImage scratch = blackCanvas(size);
    QPainter painter;
    beginWhiteText(painter, scratch, font);
    painter.drawText(origin, glyph);
    painter.end();
    QRect box;
    for (int y = 0; y < scratch.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width(); ++x)
            if (qGray(row[x]) > 0)
                box |= QRect(x, y, 1, 1);
    }
    return box;
}

}  // namespace

QImage GlyphAtlas::build() {
    // Drawn in 32-bit colour, then reduced to grey. At 72 dots per inch a
    // point is a pixel, so 43.2 points fill most of a 48-pixel cell.
    QImage canvas = blackCanvas(QSize(cell * count, cell));

    QFont font(fontFamily());
    font.setPointSizeF(43.2);
    font.setBold(true);
    font.setHintingPreference(QFont::PreferNoHinting);

    QPainter painter;
    beginWhiteText(painter, canvas, font);
    const QString characters = ramp().left(count);
    // Room for any glyph around a trial origin, away from the edges.
    const QSize trialSize(cell * 3, cell * 3);
    const QPoint trialOrigin(cell, cell * 2);
    for (int i = 0; i < characters.size(); ++i) {
        const QString glyph = characters.mid(i, 1);
        const QRect ink = inkBox(font, glyph, trialOrigin, trialSize);
        if (ink.isEmpty()) continue;
        // Moved by whole pixels, the glyph inks the same pixels again, so its
        // ink box lands centred in the cell (to half a pixel).
        const QPoint inkCentreTwice(ink.left() + ink.right() + 1, ink.top() + ink.bottom() + 1);
        const QPoint cellCentreTwice(cell * (2 * i + 1), cell);
        const QPoint shift((cellCentreTwice.x() - inkCentreTwice.x()) / 2, (cellCentreTwice.y() - inkCentreTwice.y()) / 2);
        painter.drawText(trialOrigin + shift, glyph);
    }
    painter.end();
    return canvas.convertToFormat(QImage::Format_Grayscale8);
}
