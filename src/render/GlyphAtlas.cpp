#include "render/GlyphAtlas.h"

#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <QFontMetricsF>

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

QImage GlyphAtlas::build() {
    // Drawn in 32-bit colour, then reduced to grey. At 72 dots per inch a
    // point is a pixel, so 43.2 points fill most of a 48-pixel cell.
    QImage canvas(cell * count, cell, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(72 / 0.0254);
    canvas.setDotsPerMeterX(dotsPerMeter);
    canvas.setDotsPerMeterY(dotsPerMeter);
    canvas.fill(Qt::black);

    QFont font(fontFamily());
    font.setPointSizeF(43.2);
    font.setBold(true);
    font.setHintingPreference(QFont::PreferNoHinting);

    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QFontMetricsF metrics(font, &canvas);
    const QString characters = ramp().left(count);
    for (int i = 0; i < characters.size(); ++i) {
        const QString glyph = characters.mid(i, 1);
        // Centre the glyph's ink in its cell (the baseline sits at y = 0 of
        // the measured bounds).
        const QRectF ink = metrics.tightBoundingRect(glyph);
        if (ink.isEmpty()) continue;
        const QPointF centre(cell * i + cell / 2.0, cell / 2.0);
        painter.drawText(centre - ink.center(), glyph);
    }
    painter.end();
    return canvas.convertToFormat(QImage::Format_Grayscale8);
}
