#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>

class QPainter;

// Stroke weight of a symbol, as the interface asks for it. Regular and medium
// draw the icon set's regular weight, semibold and bold its bold weight.
enum class SymbolWeight { regular, medium, semibold, bold };

// The interface's symbol images, asked for by the names the interface uses
// ("shuffle", "arrow.uturn.backward", "livephoto.slash" ...) and drawn from
// vendored SVG icons, tinted with one colour. A name ending in ".slash" whose
// base is not an icon of its own is the base icon struck through.
//
// Size: a symbol asked for at point size p is drawn in a square box of
// p × boxScale logical pixels. The icons fill about 80 % of their box, so the
// visible glyph is about p high, like a symbol set beside text of size p.
//
// An unknown name is a programming error: the result is a null pixmap, and
// the unknown-name handler runs (by default it logs the name; in debug builds
// and under test it aborts, so a test that draws an unknown name fails).
// Main thread only.
class Symbol {
public:
    static constexpr qreal boxScale = 1.2;

    static bool isKnown(const QString& name);
    // Every name that can be drawn, sorted.
    static QStringList names();

    // Side of the square box for a point size, in logical pixels.
    static qreal boxSide(qreal pointSize) { return pointSize * boxScale; }
    // Side of the pixmap in device pixels (at least 1).
    static int pixelSide(qreal pointSize, qreal devicePixelRatio);

    // The tinted symbol as a pixmap of pixelSide() device pixels with the
    // given device pixel ratio; cached. Null for an unknown name.
    static QPixmap pixmap(const QString& name, qreal pointSize, SymbolWeight weight, const QColor& color,
                          qreal devicePixelRatio = 1);

    // Draws the symbol centred on `centre`, at the painter device's pixel ratio.
    static void paint(QPainter& painter, const QString& name, const QPointF& centre, qreal pointSize,
                      SymbolWeight weight, const QColor& color);

    // Replaces what happens for an unknown name; returns the previous handler.
    // An empty handler puts the default back.
    using UnknownNameHandler = std::function<void(const QString& name)>;
    static UnknownNameHandler setUnknownNameHandler(UnknownNameHandler handler);
};
