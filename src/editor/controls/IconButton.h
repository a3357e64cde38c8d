#pragma once

#include "editor/controls/Press.h"

#include <functional>

class HoverLabel;

// A round symbol button: the symbol (medium weight, size × 0.4) centred on a
// disc of white 7 %, 13 % while hovered; `size` by `size` points, only the
// disc takes clicks. Pressing shrinks it (Press). A disabled button (its own
// setEnabled(false) or a disabled parent) is drawn at 35 % opacity and runs
// nothing. Its help text is the accessible name and the HoverLabel tip.
class IconButton final : public Press {
    Q_OBJECT
public:
    static constexpr qreal symbolScale = 0.4;
    static constexpr qreal disabledOpacity = 0.35;

    IconButton(QString symbol, QString help, qreal size, std::function<void()> action, QWidget* parent = nullptr);

    QString symbol() const { return symbol_; }
    QString help() const { return help_; }
    qreal diameter() const { return size_; }
    HoverLabel* hoverLabel() const { return hoverLabel_; }

    void setSymbol(const QString& symbol);
    void setHelp(const QString& help);

protected:
    void paintContent(QPainter& painter, const QRectF& rect) override;
    bool hitTest(const QPointF& position) const override;
    qreal focusRadius() const override { return size_ / 2; }
    void changeEvent(QEvent* event) override;

private:
    QString symbol_;
    QString help_;
    qreal size_;
    HoverLabel* hoverLabel_;
};
