/*
 * Draws a segmented picker whose selection lives elsewhere, read through one callback and written
 * through another. A click writes first and then reads back, so the picker shows what the reader
 * reports rather than what was clicked. The child buttons look up their option and selected state
 * in the control and draw the labels; the control paints the track and the pill beneath them. The
 * segments must be laid out before the pill moves, because it takes its target from their
 * geometry.
 */
#include "onboarding/Segmented.h"

#include "platform/Fonts.h"
#include "platform/Symbol.h"
#include "shell/BrandMark.h"
#include "ui/Shapes.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal symbolSize = 12;
constexpr qreal symbolGap = 6;
constexpr double pillResponse = 0.3;
constexpr double pillDamping = 0.85;

QFont segmentFont(bool selected) { return Fonts::interfaceFont(13, selected ? QFont::DemiBold : QFont::Normal); }

QColor inkAt(qreal opacity) {
    QColor color = Color::ink();
    color.setAlphaF(float(opacity));
    return color;
}

}  // namespace

SegmentButton::SegmentButton(SegmentedControl& control, int index)
    : Clickable(&control), control_(control), index_(index) {
    setAccessibleName(control.options().at(size_t(index)).title);
    setCursor(Qt::ArrowCursor);
}

bool SegmentButton::isSelected() const { return control_.selectedIndex() == index_; }

qreal SegmentButton::naturalWidth() const {
    const SegmentedControl::Option& option = control_.options().at(size_t(index_));
    // Measured in the selected weight, so a compact picker keeps its width
    // whichever segment is chosen.
    qreal width = QFontMetricsF(segmentFont(true)).horizontalAdvance(option.title);
    if (!option.symbol.isEmpty())
        width += Symbol::boxSide(symbolSize) + symbolGap;
    // A title 60.4 wide without a symbol gives 60.4 + 28 = 88.4, so 89; in a compact control it is
    // 80.4, so 81.
    return std::ceil(width + 2 * control_.horizontalPadding());
}

void SegmentButton::click() { control_.choose(index_); }

void SegmentButton::addAccessibleState(QAccessible::State& state) const {
    state.selectable = true;
    state.selected = isSelected();
    state.checkable = true;
    state.checked = isSelected();
}

void SegmentButton::paintEvent(QPaintEvent*) {
    const SegmentedControl::Option& option = control_.options().at(size_t(index_));
    const bool selected = isSelected();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = segmentFont(selected);
    const QColor color = inkAt(selected ? 1.0 : 0.62);
    const QFontMetricsF metrics(font);
    const qreal textWidth = metrics.horizontalAdvance(option.title);
    const qreal symbolSide = option.symbol.isEmpty() ? 0 : Symbol::boxSide(symbolSize);
    const qreal contentWidth = textWidth + (symbolSide > 0 ? symbolSide + symbolGap : 0);
    // Symbol, gap and title are centred as one block. In a segment 120 wide, a title of 50 with a
    // symbol box of 14 makes 70, so the symbol starts at 25 and the title at 45.
    qreal x = (width() - contentWidth) / 2;
    const qreal middle = height() / 2.0;
    if (symbolSide > 0) {
        Symbol::paint(painter, option.symbol, QPointF(x + symbolSide / 2, middle), symbolSize, SymbolWeight::regular,
                      color);
        x += symbolSide + symbolGap;
    }
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QPointF(x, middle + (metrics.ascent() - metrics.descent()) / 2), option.title);
}

SegmentedControl::SegmentedControl(std::vector<Option> options, bool compact, std::function<int()> selectedIndex,
                                   std::function<void(int)> choose, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), compact_(compact), readSelection_(std::move(selectedIndex)),
      write_(std::move(choose)) {
    // options_ is already filled here, which the buttons need because each reads its title while
    // being built.
    for (int i = 0; i < int(options_.size()); ++i)
        segments_.push_back(new SegmentButton(*this, i));
    setSizePolicy(compact ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    pillX_.setOnChange([this] { update(); });
    pillWidth_.setOnChange([this] { update(); });
    selected_ = readSelection_ ? readSelection_() : -1;
    layOutSegments();
    movePill(false);
}

void SegmentedControl::refresh(bool animated) {
    const int selected = readSelection_ ? readSelection_() : -1;
    if (selected == selected_)
        return;
    // A pill that was not drawn has no meaningful place to slide from, so it appears directly on
    // its segment.
    const bool hadPill = selected_ >= 0;
    selected_ = selected;
    movePill(animated && hadPill);
    // Weight and ink depend on the selection, so the labels have to be repainted too.
    for (SegmentButton* segment : segments_)
        segment->update();
    // A change to -1 moves no pill, so this repaint is what clears the old one.
    update();
}

void SegmentedControl::choose(int index) {
    if (index < 0 || index >= int(options_.size()))
        return;
    if (write_)
        write_(index);
    // If the write left the bound value as it was, the reader returns the old index and the pill
    // stays. If the write already led to a refresh, this one finds nothing changed.
    refresh(true);
}

QRectF SegmentedControl::segmentRect(int index) const { return QRectF(segments_.at(size_t(index))->geometry()); }

QRectF SegmentedControl::pillRect() const {
    if (selected_ < 0)
        return {};
    // Uses the animated values, so during a slide this lies between segments, unlike
    // segmentRect().
    return {pillX_.value(), trackPadding, pillWidth_.value(), segmentHeight()};
}

QSize SegmentedControl::sizeHint() const {
    qreal width = 0;
    qreal widest = 0;
    for (const SegmentButton* segment : segments_) {
        width += segment->naturalWidth();
        widest = std::max(widest, segment->naturalWidth());
    }
    // Equal shares must fit the widest label. Natural widths of 80, 100 and 90 ask for 3 * 100 + 6
    // = 306, or 270 + 6 = 276 when compact.
    if (!compact_)
        width = widest * qreal(segments_.size());
    return {int(std::ceil(width + 2 * trackPadding)), int(segmentHeight() + 2 * trackPadding)};
}

void SegmentedControl::layOutSegments() {
    const qreal inner = width() - 2 * trackPadding;
    qreal x = trackPadding;
    for (SegmentButton* segment : segments_) {
        const qreal w = compact_ ? segment->naturalWidth() : inner / qreal(segments_.size());
        // Both edges are rounded from the running position, not the width, so neighbours meet
        // without gaps. An inner width of 100 for three segments gives edges at 3, 36, 70 and 103,
        // so widths of 33, 34 and 33.
        const int left = int(std::round(x));
        const int right = int(std::round(x + w));
        segment->setGeometry(left, int(trackPadding), right - left, int(segmentHeight()));
        x += w;
    }
}

void SegmentedControl::movePill(bool animated) {
    // The values keep their last position here; pillRect() hides the pill while nothing is
    // selected.
    if (selected_ < 0)
        return;
    const QRectF target = segmentRect(selected_);
    if (animated) {
        pillX_.springTo(target.x(), pillResponse, pillDamping);
        pillWidth_.springTo(target.width(), pillResponse, pillDamping);
    } else {
        pillX_.jumpTo(target.x());
        pillWidth_.jumpTo(target.width());
    }
}

void SegmentedControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOutSegments();
    // The segments themselves moved, so the pill jumps with its segment instead of sliding after
    // it.
    movePill(false);
}

void SegmentedControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Shapes::fillRoundedRect(painter, QRectF(rect()), trackRadius, inkAt(0.05));
    const QRectF pill = pillRect();
    // With no selection only the track is drawn.
    if (pill.isEmpty())
        return;
    Shapes::fillRoundedRect(painter, pill, pillRadius, Qt::white);
    Shapes::strokeInside(painter, pill, pillRadius, 1, Color::hairline());
}
