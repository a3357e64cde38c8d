#pragma once

#include "editor/controls/ControlButton.h"

#include <functional>

// The palette editor's text buttons: the title in Inter 11 semibold with 10
// points of padding at the sides, 26 points high, on a rounded rectangle:
// cream on brand red when filled, white 75 % on white 8 % when not. Drawn at
// 75 % opacity while held. Its width is that of its title (sizeHint).
class SmallButton final : public ControlButton {
    Q_OBJECT
public:
    static constexpr int fixedHeight = 26;
    static constexpr qreal padding = 10;
    static constexpr qreal radius = 7;
    static constexpr qreal pressedOpacity = 0.75;

    SmallButton(QString title, bool filled, std::function<void()> action, QWidget* parent = nullptr);

    QString title() const { return title_; }
    bool isFilled() const { return filled_; }
    void setTitle(const QString& title);
    void setFilled(bool filled);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintContent(QPainter& painter, const QRectF& rect) override;
    qreal focusRadius() const override { return radius; }

private:
    QString title_;
    bool filled_;
};
