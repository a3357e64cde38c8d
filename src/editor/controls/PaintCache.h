#pragma once

#include <QImage>
#include <QRectF>

#include <cstddef>
#include <functional>

class QPainter;

// Keeps what a control draws as an image and draws it again only when the
// control's look changes, so that the repaints it does not cause itself
// (scrolling, a neighbour's hover, the panel's fades) cost one image copy.
// Qt's raster engine hands anti-aliased fills taller than a few dozen rows,
// and curved ones, to its thread pool and waits; a tile drawn from scratch
// costs a few of those, its cached image none.
class PaintCache {
public:
    using Painter = std::function<void(QPainter& painter, const QRectF& rect)>;

    // Draws `rect` from the cache, first repainting the cache with `paint`
    // (given a rectangle of rect's size at the origin) when `key` (a hash of
    // everything the drawing depends on), the size or the device pixel ratio
    // changed.
    void draw(QPainter& painter, const QRectF& rect, size_t key, const Painter& paint);
    void clear() { image_ = QImage(); }

private:
    QImage image_;
    size_t key_ = 0;
    QSizeF size_;
};
