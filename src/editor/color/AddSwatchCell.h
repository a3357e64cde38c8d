#pragma once

#include "editor/controls/PaintCache.h"
#include "editor/controls/Press.h"

#include <functional>

// The last cell of the Color tab's swatch grid, which starts a new palette:
// a dashed rounded outline with a plus where the stripes of the swatches
// beside it are, and "Yours" where their names are. The whole cell takes
// clicks (Press style); to assistive technology it is the button
// "New palette".
class AddSwatchCell final : public Press {
    Q_OBJECT
public:
    explicit AddSwatchCell(std::function<void()> action, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintContent(QPainter& painter, const QRectF& rect) override;
    qreal focusRadius() const override;

private:
    void paintCell(QPainter& painter, const QRectF& rect);

    PaintCache cache_;
};
