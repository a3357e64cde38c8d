/*
 * Draws word-wrapped text and cross-fades from the old string to the new one as a single value
 * runs from 0 to 1. setText keeps both strings, and paintEvent weights them by that value. The
 * size hints follow the new text alone, so the layout changes at once while the old text is still
 * fading.
 */
#include "editor/FadingText.h"

#include "editor/SegmentedBar.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int textFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

}  // namespace

FadingText::FadingText(QFont font, QColor colour, QWidget* parent)
    : QWidget(parent), font_(std::move(font)), colour_(std::move(colour)) {
    AccessibleControl::installFactory();
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    fade_.setOnChange([this] {
        // The spring can overshoot. The old text is dropped when the value first reaches 1, so a
        // swing back below 1 does not show it again.
        if (fade_.value() >= 1)
            fading_.clear();
        update();
    });
}

void FadingText::setText(const QString& text, bool animated) {
    if (text == text_)
        return;
    // Taken before text_ is replaced. A change during a fade starts from the text that was coming
    // in.
    fading_ = animated ? text_ : QString();
    text_ = text;
    setAccessibleName(text);
    AccessibleControl::notifyValueChanged(this);
    if (animated) {
        fade_.jumpTo(0);
        fade_.springTo(1, SegmentedBar::springResponse, SegmentedBar::springDamping);
    } else {
        fade_.jumpTo(1);
    }
    updateGeometry();
    update();
}

int FadingText::heightOf(const QString& text, int width) const {
    if (text.isEmpty())
        return 0;
    const QFontMetrics metrics(font_);
    return metrics.boundingRect(QRect(0, 0, std::max(width, 1), 100000), textFlags, text).height();
}

int FadingText::heightForWidth(int width) const { return heightOf(text_, width); }

QSize FadingText::sizeHint() const {
    const int width = QFontMetrics(font_).horizontalAdvance(text_);
    return {width, heightOf(text_, width)};
}

QSize FadingText::minimumSizeHint() const { return {10, QFontMetrics(font_).height()}; }

void FadingText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font_);
    painter.setPen(colour_);
    // Overshoot must not reach the opacity. At 0.3 the old text is drawn at 0.7 and the new at
    // 0.3.
    const qreal shown = std::clamp(fade_.value(), 0.0, 1.0);
    if (!fading_.isEmpty() && shown < 1) {
        painter.setOpacity(1 - shown);
        painter.drawText(rect(), textFlags, fading_);
    }
    painter.setOpacity(shown);
    painter.drawText(rect(), textFlags, text_);
}
