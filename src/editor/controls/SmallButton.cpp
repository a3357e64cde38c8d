/*
 * Draws and sizes a text button whose look depends on just its title and filled flag. The setters
 * return early when nothing changes; otherwise they store the value and schedule a repaint, and
 * clicks go to the action handed to ControlButton.
 */
#include "editor/controls/SmallButton.h"

#include "editor/controls/ControlStyle.h"
#include "shell/BrandMark.h"
#include "ui/Shapes.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {
// Built on first use and shared by sizeHint() and paintContent(), so the measured width matches
// the drawn text.
const QFont& titleFont() {
    static const QFont font = ControlStyle::font(11, QFont::DemiBold);
    return font;
}
}  // namespace

SmallButton::SmallButton(QString title, bool filled, std::function<void()> action, QWidget* parent)
    : ControlButton(parent), title_(std::move(title)), filled_(filled) {
    setPressedOpacity(pressedOpacity);
    setAction(std::move(action));
    setAccessibleName(title_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedHeight(fixedHeight);
}

void SmallButton::setTitle(const QString& title) {
    if (title == title_)
        return;
    title_ = title;
    setAccessibleName(title);
    // With a fixed size policy the width comes from sizeHint(), so the layout must ask again.
    updateGeometry();
    update();
}

void SmallButton::setFilled(bool filled) {
    if (filled == filled_)
        return;
    filled_ = filled;
    update();
}

QSize SmallButton::sizeHint() const {
    const QFontMetricsF metrics(titleFont());
    // Rounded up so the text is not cut: an advance of 41.3 gives 61.3 with padding, hence 62.
    return {int(std::ceil(metrics.horizontalAdvance(title_) + 2 * padding)), fixedHeight};
}

void SmallButton::paintContent(QPainter& painter, const QRectF& rect) {
    Shapes::fillRoundedRect(painter, rect, radius, filled_ ? Color::brand() : ControlStyle::white(0.08));
    painter.setFont(titleFont());
    painter.setPen(filled_ ? Color::cream() : ControlStyle::white(0.75));
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, title_);
}
