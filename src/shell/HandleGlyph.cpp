/*
 * Draws the round handle, either on the button itself or, when a live miniature exists, on the
 * miniature's view through an event filter. Both routes end in the same paint function, which
 * reads the animated scale and opacity at that moment. Each animation step therefore only has to
 * request a repaint of both widgets. Fading out keeps the widget visible until the opacity reaches
 * 0, and only then hides it.
 */
#include "shell/HandleGlyph.h"

#include "render/LivePreview.h"
#include "render/PassthroughView.h"
#include "ui/Shapes.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// The miniature is drawn at the hovered size and scaled down otherwise, so
// growing it never scales a small picture up.
const int miniaturePixels = int(std::ceil(HandleGlyph::miniatureSide * HandleGlyph::hoverScale));

}  // namespace

HandleGlyph::HandleGlyph(QWidget* parent) : PressButton(parent) {
    setFixedSize(widgetSide, widgetSide);
    // A press only dims the glyph; its size is left to the hover spring.
    setPressedScale(1);
    setPressedOpacity(0.75);
    setCursor(Qt::PointingHandCursor);
    if (Renderer::contextAvailable()) {
        miniature_ = new LivePreview(Renderer::Source::thumb, miniatureFps, false, this);
        // 28 * 1.12 is 31.36, rounded up to 32 pixels, which leaves (44 - 32) / 2 = 6 on each
        // side.
        miniature_->setGeometry((widgetSide - miniaturePixels) / 2, (widgetSide - miniaturePixels) / 2,
                                miniaturePixels, miniaturePixels);
        // The glyph paints the view's frames itself, clipped and scaled; what
        // is outside the circle stays transparent.
        miniature_->view().setAttribute(Qt::WA_OpaquePaintEvent, false);
        miniature_->view().installEventFilter(this);
    }
    scale_.setOnChange([this] { repaintGlyph(); });
    opacity_.setOnChange([this] { opacityChanged(); });
}

HandleGlyph::~HandleGlyph() {
    // Done while this object is still whole, since child widgets are deleted later, by the base
    // destructor.
    if (miniature_)
        miniature_->view().removeEventFilter(this);
}

void HandleGlyph::repaintGlyph() {
    update();
    if (miniature_)
        miniature_->view().update();
}

void HandleGlyph::setHovered(bool hovered, bool animated) {
    const qreal target = hovered ? hoverScale : 1;
    if (animated)
        scale_.springTo(target, 0.25, 0.7);
    else
        scale_.jumpTo(target);
}

void HandleGlyph::setShown(bool shown, bool animated) {
    // Repeating the current request returns here, so it cannot restart a fade that is already
    // running.
    if (shown == shown_ && opacity_.target() == (shown ? 1 : 0))
        return;
    shown_ = shown;
    if (shown)
        show();
    // A handle that is fading out is still visible, so clicks must pass through it from the start
    // of the fade.
    setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    if (animated)
        opacity_.animateTo(shown ? 1 : 0, 0.12, CubicBezier::easeOut());
    else
        opacity_.jumpTo(shown ? 1 : 0);
    // Called directly so that hiding does not depend on the jump reporting a change.
    opacityChanged();
}

void HandleGlyph::opacityChanged() {
    // The test of the flag keeps a fade-in, which may start at 0, from hiding the widget again.
    if (!shown_ && opacity_.value() <= 0)
        hide();
    repaintGlyph();
}

bool HandleGlyph::hitTest(const QPointF& position) const {
    // The centre is taken in floating point: 22 for a side of 44, where the integer rectangle
    // would give 21. The radius stays 18 whatever the hover scale.
    const QPointF d = position - QRectF(rect()).center();
    return std::hypot(d.x(), d.y()) <= frameSide / 2;
}

bool HandleGlyph::eventFilter(QObject* watched, QEvent* event) {
    if (miniature_ && watched == &miniature_->view() && event->type() == QEvent::Paint) {
        QPainter painter(&miniature_->view());
        paintGlyph(painter, miniature_->view().rect());
        // Ends the event here, so the view's own painting does not run over the glyph.
        return true;
    }
    return PressButton::eventFilter(watched, event);
}

void HandleGlyph::paintContent(QPainter& painter, const QRectF& rect) {
    // With a live view the glyph is painted on it, above this widget.
    if (!miniature_)
        paintGlyph(painter, rect);
}

void HandleGlyph::paintGlyph(QPainter& painter, const QRectF& area) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(std::clamp(opacity_.value(), 0.0, 1.0) * currentOpacity());
    const qreal side = miniatureSide * scale_.value();
    const QPointF centre = area.center();
    const QRectF circle(centre.x() - side / 2, centre.y() - side / 2, side, side);
    QPainterPath clip;
    clip.addEllipse(circle);
    const QImage frame = miniature_ ? miniature_->view().frame() : QImage();
    // Covers both a handle without a miniature and a view that has no frame yet.
    if (frame.isNull()) {
        painter.fillPath(clip, QColor(0x22, 0x22, 0x22));
    } else {
        painter.save();
        painter.setClipPath(clip);
        painter.drawImage(circle, frame);
        painter.restore();
    }
    Shapes::strokeInside(painter, circle, side / 2, 1, QColor::fromRgbF(1, 1, 1, 0.18), Shapes::Corners::circular);
}
