/*
 * Repaints a stored image when the key, size or pixel ratio differs from the last drawing, then
 * copies it to the rectangle's top left corner.
 */
#include "editor/controls/PaintCache.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>

void PaintCache::draw(QPainter& painter, const QRectF& rect, size_t key, const Painter& paint) {
    // The device really drawn on: a widget rendered into an image of
    // another pixel ratio paints on that image.
    const QPaintDevice* device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : painter.device();
    const qreal dpr = device ? device->devicePixelRatioF() : 1.0;
    if (image_.isNull() || key != key_ || rect.size() != size_ || image_.devicePixelRatio() != dpr) {
        const QSize pixels(int(std::ceil(rect.width() * dpr)), int(std::ceil(rect.height() * dpr)));
        // An empty rectangle draws nothing and leaves the stored image and its key as they were.
        if (pixels.isEmpty())
            return;
        image_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image_.setDevicePixelRatio(dpr);
        image_.fill(Qt::transparent);
        QPainter cached(&image_);
        // A new painter starts with default hints, so the caller's antialiasing has to be carried
        // over.
        cached.setRenderHints(painter.renderHints());
        paint(cached, QRectF(QPointF(0, 0), rect.size()));
        key_ = key;
        size_ = rect.size();
    }
    painter.drawImage(rect.topLeft(), image_);
}
