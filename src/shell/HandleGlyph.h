#pragma once

#include "ui/AnimatedValue.h"
#include "ui/PressButton.h"

class LivePreview;

// The round handle: a live miniature of the desktop look, clipped to a
// circle with a faint ring, that grows a little while the pointer is over the
// handle and fades as it comes and goes. Only the circle takes clicks. The
// widget is larger than the handle so the grown glyph is not cut off.
class HandleGlyph final : public PressButton {
    Q_OBJECT
public:
    static constexpr qreal frameSide = 36;      // the handle's rectangle
    static constexpr qreal miniatureSide = 28;  // the miniature's circle
    static constexpr qreal hoverScale = 1.12;
    static constexpr int miniatureFps = 24;
    // The widget's side: the handle grown by the pointer margin on each side.
    static constexpr int widgetSide = 44;

    explicit HandleGlyph(QWidget* parent = nullptr);
    ~HandleGlyph() override;

    // Grows the glyph while hovered (a spring of 0.25 s, damping 0.7).
    void setHovered(bool hovered, bool animated);
    // Fades the handle in or out (0.12 s, ease-out); a faded-out handle is
    // hidden, so its miniature stops drawing.
    void setShown(bool shown, bool animated);
    bool isShown() const { return shown_; }

    qreal glyphScale() const { return scale_.value(); }
    qreal glyphOpacity() const { return opacity_.value(); }
    // None where no OpenGL context can be made; then a dark disc stands in.
    LivePreview* miniature() const { return miniature_; }

protected:
    void paintContent(QPainter& painter, const QRectF& rect) override;
    bool hitTest(const QPointF& position) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Paints the glyph centred in `area` of the widget being painted.
    void paintGlyph(QPainter& painter, const QRectF& area);
    void repaintGlyph();
    void opacityChanged();

    LivePreview* miniature_ = nullptr;
    AnimatedValue scale_{1};
    AnimatedValue opacity_{1};
    bool shown_ = true;
};
