/*
 * Turns a symbol name into a tinted pixmap. The name is looked up in a fixed table, its SVG is
 * drawn into a transparent image of the wanted pixel size, and the colour is laid over what the
 * drawing covered. Finished pixmaps go into QPixmapCache under a key of what shapes them, so a
 * repeat costs a lookup. Painting takes the same route, and a name missing from the table goes to
 * a replaceable handler. The parsed icons and the handler are statics without a lock, hence the
 * rule of one thread.
 */
#include "platform/Symbol.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPaintDevice>
#include <QPen>
#include <QPixmapCache>
#include <QStandardPaths>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// One drawable name: the icon file it is drawn from and whether it is struck
// through.
struct Mapping {
    const char* name;
    const char* icon;
    bool slashed;
};

// The names the interface uses and the icons that stand for them.
constexpr Mapping mappings[] = {
    {"arrow.right", "arrow-right", false},
    {"arrow.uturn.backward", "arrow-u-up-left", false},
    {"checkmark", "check", false},
    {"display", "monitor", false},
    {"livephoto", "record", false},
    {"livephoto.slash", "record", true},
    {"minus", "minus", false},
    {"pencil", "pencil-simple", false},
    {"photo", "image", false},
    {"photo.badge.plus", "camera-plus", false},
    {"plus", "plus", false},
    {"shuffle", "shuffle", false},
    {"slider.horizontal.3", "sliders-horizontal", false},
    {"square", "square", false},
    {"square.and.arrow.down", "download-simple", false},
    {"square.stack", "cards", false},
    {"trash", "trash", false},
    {"xmark", "x", false},
};

// The icons are drawn on a 256-unit grid with strokes of 16 (regular) and 24
// (bold) units; the slash follows the set's own struck-through icons.
constexpr qreal iconGrid = 256;
// Grid units, not pixels: at a side of 32 the scale is 1/8, so the slash runs from (6, 5) to (26,
// 27).
constexpr QPointF slashFrom(48, 40);
constexpr QPointF slashTo(208, 216);

// Exact, case-sensitive match. The result points into the static table, so it stays valid; null
// means unknown.
const Mapping* find(const QString& name) {
    for (const Mapping& mapping : mappings) {
        if (name == QLatin1String(mapping.name))
            return &mapping;
    }
    return nullptr;
}

bool isBold(SymbolWeight weight) { return weight == SymbolWeight::semibold || weight == SymbolWeight::bold; }

QString resourcePath(const Mapping& mapping, SymbolWeight weight) {
    return QStringLiteral(":/icons/phosphor/%1/%2.svg")
        .arg(isBold(weight) ? QStringLiteral("bold") : QStringLiteral("regular"), QLatin1String(mapping.icon));
}

// Parsed icons, kept for the run (there are only a few dozen).
QSvgRenderer* renderer(const QString& path) {
    // Keyed by path, so a plain symbol and its slashed form share one parsed icon. QSvgRenderer
    // cannot be copied, so the hash holds shared pointers, and the raw pointer handed out survives
    // a rehash.
    static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    auto found = renderers.find(path);
    if (found == renderers.end())
        found = renderers.insert(path, std::make_shared<QSvgRenderer>(path));
    return found->get();
}

void defaultUnknownName(const QString& name) {
    qCritical("Symbol: no icon for the name \"%s\"", qUtf8Printable(name));
#ifdef QT_DEBUG
    constexpr bool fatal = true;
#else
    constexpr bool fatal = false;
#endif
    // Elsewhere the log line is all that happens, and the caller gets its null pixmap.
    if (fatal || QStandardPaths::isTestModeEnabled())
        qFatal("Symbol: unknown name \"%s\" drawn", qUtf8Printable(name));
}

Symbol::UnknownNameHandler& unknownNameHandler() {
    static Symbol::UnknownNameHandler handler;
    return handler;
}

void reportUnknown(const QString& name) {
    if (const auto& handler = unknownNameHandler())
        handler(name);
    else
        defaultUnknownName(name);
}

QImage render(const Mapping& mapping, SymbolWeight weight, int side, const QColor& color) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer(resourcePath(mapping, weight))->render(&painter, QRectF(0, 0, side, side));
    if (mapping.slashed) {
        const qreal stroke = isBold(weight) ? 24 : 16;
        painter.scale(side / iconGrid, side / iconGrid);
        // Clear a band around the slash first so that it stands apart.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        // Three strokes wide: at regular weight 48 units are cleared and 16 redrawn in the middle,
        // leaving a 16-unit gap on each side.
        painter.setPen(QPen(Qt::black, stroke * 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(slashFrom, slashTo);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setPen(QPen(Qt::black, stroke, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(slashFrom, slashTo);
        // The tint below fills a rectangle in pixels. Still scaled, it would cover just 4 × 4
        // pixels of a 32-pixel image.
        painter.resetTransform();
    }
    // The icons are single-colour shapes: keep their coverage, take the tint.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    painter.end();
    return image;
}

}  // namespace

bool Symbol::isKnown(const QString& name) { return find(name) != nullptr; }

QStringList Symbol::names() {
    QStringList all;
    for (const Mapping& mapping : mappings)
        all.append(QLatin1String(mapping.name));
    // Keeps the promised order even if a table entry is added out of place.
    all.sort();
    return all;
}

// For example, 13 points at ratio 2 give 15.6 × 2 = 31.2, so 31 pixels. The lower bound keeps a
// tiny or zero size from giving a null image.
int Symbol::pixelSide(qreal pointSize, qreal devicePixelRatio) {
    return std::max(1, int(std::lround(boxSide(pointSize) * devicePixelRatio)));
}

QPixmap Symbol::pixmap(const QString& name, qreal pointSize, SymbolWeight weight, const QColor& color,
                       qreal devicePixelRatio) {
    const Mapping* mapping = find(name);
    if (!mapping) {
        reportUnknown(name);
        return {};
    }
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1;
    const int side = pixelSide(pointSize, dpr);
    // The ratio is needed beside the side: 20 points at 1 and 10 points at 2 both give 24 pixels,
    // but differ in logical size. The weight is reduced to bold or not, so regular and medium
    // share an entry.
    const QString key = QStringLiteral("symbol:%1:%2:%3:%4:%5")
                            .arg(name)
                            .arg(side)
                            .arg(isBold(weight) ? 1 : 0)
                            .arg(color.rgba(), 8, 16, QLatin1Char('0'))
                            .arg(dpr);
    QPixmap result;
    if (QPixmapCache::find(key, &result))
        return result;
    result = QPixmap::fromImage(render(*mapping, weight, side, color));
    result.setDevicePixelRatio(dpr);
    QPixmapCache::insert(key, result);
    return result;
}

void Symbol::paint(QPainter& painter, const QString& name, const QPointF& centre, qreal pointSize,
                   SymbolWeight weight, const QColor& color) {
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap image = pixmap(name, pointSize, weight, color, dpr);
    if (image.isNull())
        return;
    const QSizeF size = image.deviceIndependentSize();
    // The target is in logical units and the source in the pixmap's own pixels; 31 pixels at ratio
    // 2 are drawn 15.5 units wide.
    painter.drawPixmap(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size), image, QRectF(image.rect()));
}

Symbol::UnknownNameHandler Symbol::setUnknownNameHandler(UnknownNameHandler handler) {
    // The old handler is moved out before the new one takes its place, so a caller can restore it
    // later by passing it back.
    UnknownNameHandler previous = std::move(unknownNameHandler());
    unknownNameHandler() = std::move(handler);
    return previous;
}
