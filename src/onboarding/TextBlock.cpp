/*
 * Measures and paints a run of text. layOut is the one place that breaks lines: heightForWidth
 * asks it for the height alone, paintEvent also for the lines, so the height reserved and the
 * lines drawn agree at the same width. Setters that affect the size call updateGeometry so that
 * the parent layout asks again; those that change only the look just repaint.
 */
#include "onboarding/TextBlock.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

TextBlock::TextBlock(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
    : QWidget(parent), text_(text), font_(font), color_(color) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Sets the size policy to match, which the default value of wrap_ alone would not do.
    setWrapping(true);
    setAccessibleName(text);
}

void TextBlock::setText(const QString& text) {
    if (text_ == text)
        return;
    text_ = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void TextBlock::setColor(const QColor& color) {
    color_ = color;
    update();
}

void TextBlock::setLineSpacing(qreal spacing) {
    lineSpacing_ = spacing;
    updateGeometry();
}

void TextBlock::setWrapping(bool wrap) {
    wrap_ = wrap;
    // A wrapped text is as high as its lines at the width it gets.
    QSizePolicy policy(wrap ? QSizePolicy::Preferred : QSizePolicy::Fixed,
                       wrap ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    policy.setHeightForWidth(wrap);
    setSizePolicy(policy);
    updateGeometry();
}

void TextBlock::setUnderlined(bool underlined) {
    font_.setUnderline(underlined);
    update();
}

void TextBlock::setTextOpacity(qreal opacity) {
    opacity_ = opacity;
    update();
}

// `lines` may be null when only the height is wanted. Its points are baselines, as drawText
// expects, not top corners.
qreal TextBlock::layOut(qreal width, std::vector<std::pair<QPointF, QString>>* lines) const {
    const QFontMetricsF metrics(font_);
    // Unwrapped text ignores the width and stays one line, its baseline one ascent below the top.
    if (!wrap_) {
        if (lines)
            lines->push_back({QPointF(0, metrics.ascent()), text_});
        return metrics.height();
    }
    QTextLayout layout(text_, font_);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    int count = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Spacing goes between lines only: three lines of height 20 with spacing 4 give 20 + 4 +
        // 20 + 4 + 20 = 68.
        if (count > 0)
            y += lineSpacing_;
        line.setPosition(QPointF(0, y));
        // Trimming drops the space that a wrap leaves at the end of a line.
        if (lines)
            lines->push_back({QPointF(0, y + line.ascent()), text_.mid(line.textStart(), line.textLength()).trimmed()});
        y += line.height();
        ++count;
    }
    layout.endLayout();
    // With no line laid out, the block still keeps the height of one.
    return count == 0 ? metrics.height() : y;
}

QSize TextBlock::sizeHint() const {
    // The width is that of the whole text on one line; rounding up keeps a fraction of a point
    // from being cut off.
    const QFontMetricsF metrics(font_);
    return {int(std::ceil(metrics.horizontalAdvance(text_))), int(std::ceil(metrics.height()))};
}

// Wrapped text may be squeezed to any width, while a single line needs its full one.
QSize TextBlock::minimumSizeHint() const { return wrap_ ? QSize(0, sizeHint().height()) : sizeHint(); }

int TextBlock::heightForWidth(int width) const { return int(std::ceil(layOut(width, nullptr))); }

void TextBlock::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font_);
    painter.setPen(color_);
    painter.setOpacity(opacity_);
    std::vector<std::pair<QPointF, QString>> lines;
    layOut(width(), &lines);
    for (const auto& [baseline, text] : lines)
        painter.drawText(baseline, text);
}
