/*
 * Draws a capsule label and keeps it in a corner of its parent while its content blends.
 * setContent stores the old and new content and runs one value from 0 to 1; blendStep then sets
 * the geometry and asks for a repaint, so width and cross-fade stay in step. The chip does not
 * watch its parent's size: place() has to be called when that changes.
 */
#include "editor/PreviewChip.h"

#include "editor/controls/ControlStyle.h"
#include "ui/CubicBezier.h"
#include "ui/Shapes.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QFont chipFont() { return ControlStyle::font(10, QFont::DemiBold); }

qreal textHeight() { return std::ceil(QFontMetricsF(chipFont()).height()); }

}  // namespace

PreviewChip::PreviewChip(Qt::Alignment corner, QWidget* parent) : QWidget(parent), corner_(corner) {
    AccessibleControl::installFactory();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    blend_.setOnChange([this] { blendStep(); });
}

QSizeF PreviewChip::chipSize(const Content& content) {
    qreal width = QFontMetricsF(chipFont()).horizontalAdvance(content.text) + 2 * paddingX;
    // A text 60.3 wide gives 76.3 with its padding, rounded up to 77; with a dot it is 86.3,
    // rounded up to 87.
    if (content.dot)
        width += dotSide + dotGap;
    return {std::ceil(width), textHeight() + 2 * paddingY};
}

void PreviewChip::setContent(const Content& content, bool animated) {
    if (content == content_)
        return;
    // A change in mid-blend starts from the content that was coming in, at its full width and
    // opacity.
    previous_ = content_;
    content_ = content;
    setAccessibleName(content.text);
    AccessibleControl::notifyValueChanged(this);
    if (animated) {
        blend_.jumpTo(0);
        blend_.animateTo(1, blendDuration, CubicBezier::easeOut());
    } else {
        blend_.jumpTo(1);
    }
    blendStep();
}

void PreviewChip::blendStep() {
    place();
    update();
}

void PreviewChip::place() {
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    const qreal t = std::clamp(blend_.value(), 0.0, 1.0);
    const QSizeF from = chipSize(previous_);
    const QSizeF to = chipSize(content_);
    // Only the width blends: from 60 to 100 at t = 0.25 it is 70. The height depends on the font
    // alone and is the same for every content.
    const QSize size(int(std::lround(from.width() + (to.width() - from.width()) * t)), int(to.height()));
    // At the right the outer edge stays put and the chip grows leftward: in a parent 400 wide, a
    // chip of 70 starts at 322.
    const int x = corner_.testFlag(Qt::AlignRight) ? parent->width() - int(inset) - size.width() : int(inset);
    const int y = corner_.testFlag(Qt::AlignBottom) ? parent->height() - int(inset) - size.height() : int(inset);
    setGeometry(QRect(QPoint(x, y), size));
}

void PreviewChip::paintContent(QPainter& painter, const QRectF& capsule, const Content& content) {
    const QFont font = chipFont();
    const QFontMetricsF metrics(font);
    qreal x = capsule.left() + paddingX;
    const qreal middle = capsule.center().y();
    if (content.dot) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*content.dot);
        painter.drawEllipse(QRectF(x, middle - dotSide / 2, dotSide, dotSide));
        x += dotSide + dotGap;
    }
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QPointF(x, middle + (metrics.ascent() - metrics.descent()) / 2), content.text);
}

void PreviewChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The chip sits over the live preview and is repainted with each of its
    // frames: its drawing is kept and only copied then.
    const qreal t = std::clamp(blend_.value(), 0.0, 1.0);
    // The key has to cover everything the drawing below reads, or an outdated picture would be
    // copied. Values of t that round to the same thousandth share a key.
    const size_t key = qHashMulti(0, content_.text, content_.dot ? content_.dot->rgba() : 0u, previous_.text,
                                  previous_.dot ? previous_.dot->rgba() : 0u, qRound(t * 1000));
    cache_.draw(painter, rect(), key, [this, t](QPainter& p, const QRectF& r) {
        p.setRenderHint(QPainter::Antialiasing);
        Shapes::fillRoundedRect(p, r, r.height() / 2, ControlStyle::black(0.55));
        // Keeps a text inside the capsule while the blend has it narrower than that text needs.
        p.setClipRect(r);
        if (t < 1) {
            p.setOpacity(1 - t);
            paintContent(p, r, previous_);
        }
        p.setOpacity(t);
        paintContent(p, r, content_);
    });
}
