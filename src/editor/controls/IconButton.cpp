/*
 * Builds a round symbol button on Press, which takes the action while this code supplies the
 * content and the hit shape. The disc is centred in the widget both for painting and for hit
 * testing, so the two must change together. The help text lives in three places (help_, the
 * accessible name and the hover label), and setHelp() updates them together.
 */
#include "editor/controls/IconButton.h"

#include "editor/controls/ControlStyle.h"
#include "editor/controls/HoverLabel.h"
#include "platform/Symbol.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

IconButton::IconButton(QString symbol, QString help, qreal size, std::function<void()> action, QWidget* parent)
    : Press(parent), symbol_(std::move(symbol)), help_(std::move(help)), size_(size) {
    // Rounds up so that a fractional size fits: 22.5 gives a 23 by 23 widget with the 22.5-point
    // disc centred in it.
    const int side = int(std::ceil(size));
    setFixedSize(side, side);
    setAction(std::move(action));
    setAccessibleName(help_);
    hoverLabel_ = new HoverLabel(this, help_);
}

void IconButton::setSymbol(const QString& symbol) {
    if (symbol == symbol_)
        return;
    symbol_ = symbol;
    update();
}

void IconButton::setHelp(const QString& help) {
    if (help == help_)
        return;
    help_ = help;
    setAccessibleName(help);
    hoverLabel_->setText(help);
}

void IconButton::paintContent(QPainter& painter, const QRectF& rect) {
    if (!isEnabled())
        painter.setOpacity(painter.opacity() * disabledOpacity);
    const QRectF disc(rect.center() - QPointF(size_ / 2, size_ / 2), QSizeF(size_, size_));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ControlStyle::white(isHovered() ? 0.13 : 0.07));
    painter.drawEllipse(disc);
    Symbol::paint(painter, symbol_, disc.center(), size_ * symbolScale, SymbolWeight::medium, Qt::white);
}

bool IconButton::hitTest(const QPointF& position) const {
    const QPointF d = position - QRectF(rect()).center();
    return std::hypot(d.x(), d.y()) <= size_ / 2;
}

void IconButton::changeEvent(QEvent* event) {
    Press::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}
