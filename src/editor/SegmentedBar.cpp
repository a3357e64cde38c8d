/*
 * Shows a row of equally wide segments with a highlight that slides to the selected one. A click
 * goes to setSelected, which sends two springs, the highlight's left edge and its width, to the
 * new segment, and then to the callback. Each spring step repaints the bar and its cells, which
 * read the highlight's position back through coverage for their colour. A resize puts the
 * highlight straight onto the selected segment.
 */
#include "editor/SegmentedBar.h"

#include "editor/controls/ControlStyle.h"
#include "platform/Symbol.h"
#include "ui/Shapes.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal labelSize = 12;
constexpr qreal symbolGap = 5;

QFont labelFont() { return ControlStyle::font(int(labelSize), QFont::Medium); }

}  // namespace

// One segment: its symbol and title centred, in white where the highlight
// covers it.
class SegmentedBar::Cell final : public ControlButton {
public:
    Cell(SegmentedBar* bar, int index, SegmentedBar::Segment segment, QAccessible::Role role)
        : ControlButton(bar), bar_(bar), index_(index), segment_(std::move(segment)), role_(role) {
        setAccessibleName(segment_.title);
    }

    QAccessible::Role accessibleRole() const override { return role_; }

    // Serves both the centring in paintContent and the bar's size hint, so it has to add up the
    // same parts that paintContent draws.
    qreal labelWidth() const {
        const qreal title = QFontMetricsF(labelFont()).horizontalAdvance(segment_.title);
        return segment_.symbol.isEmpty() ? title : Symbol::boxSide(labelSize) + symbolGap + title;
    }

protected:
    void paintContent(QPainter& painter, const QRectF& rect) override {
        // White at 50 % away from the highlight and 100 % fully under it; a half-covered segment
        // gets 75 %.
        const QColor colour = ControlStyle::white(0.5 + 0.5 * bar_->coverage(index_));
        const QFont font = labelFont();
        const QFontMetricsF metrics(font);
        qreal x = rect.center().x() - labelWidth() / 2;
        if (!segment_.symbol.isEmpty()) {
            const qreal box = Symbol::boxSide(labelSize);
            Symbol::paint(painter, segment_.symbol, QPointF(x + box / 2, rect.center().y()), labelSize,
                          SymbolWeight::medium, colour);
            x += box + symbolGap;
        }
        painter.setFont(font);
        painter.setPen(colour);
        // Centres the span from ascent to descent: with 10 and 2 the baseline lies 4 below the
        // middle, and the text reaches 6 to either side.
        const qreal baseline = rect.center().y() + (metrics.ascent() - metrics.descent()) / 2;
        painter.drawText(QPointF(x, baseline), segment_.title);
    }
    qreal focusRadius() const override { return SegmentedBar::highlightRadius; }

private:
    SegmentedBar* bar_;
    int index_;
    SegmentedBar::Segment segment_;
    QAccessible::Role role_;
};

SegmentedBar::SegmentedBar(std::vector<Segment> segments, int segmentHeight, QAccessible::Role role,
                           std::function<void(int)> onSelect, QWidget* parent)
    : QWidget(parent), segments_(std::move(segments)), segmentHeight_(segmentHeight), onSelect_(std::move(onSelect)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(segmentHeight_ + 2 * padding));
    for (int i = 0; i < count(); ++i) {
        auto* button = new Cell(this, i, segments_[size_t(i)], role);
        button->setAction([this, i] { clicked(i); });
        // The starting state; later setSelected updates just the two segments that change.
        button->setAccessibleSelected(i == selected_);
        buttons_.push_back(button);
    }
    highlightX_.setOnChange([this] { highlightMoved(); });
    highlightWidth_.setOnChange([this] { highlightMoved(); });
    layOutSegments();
}

ControlButton* SegmentedBar::segment(int index) const {
    return index >= 0 && index < count() ? buttons_[size_t(index)] : nullptr;
}

QRectF SegmentedBar::segmentRect(int index) const {
    // An empty bar counts as one segment, which avoids a division by zero.
    const int n = std::max(count(), 1);
    const qreal width = (qreal(this->width()) - 2 * padding - spacing * (n - 1)) / n;
    return {padding + index * (width + spacing), padding, std::max<qreal>(width, 0), qreal(segmentHeight_)};
}

QRectF SegmentedBar::highlightRect() const {
    return {highlightX_.value(), padding, highlightWidth_.value(), qreal(segmentHeight_)};
}

qreal SegmentedBar::coverage(int index) const {
    const QRectF cell = segmentRect(index);
    // A bar too narrow for its segments leaves no width to divide by, so the selection decides.
    if (cell.width() <= 0)
        return index == selected_ ? 1 : 0;
    const QRectF highlight = highlightRect();
    // Negative when the two are apart, which the clamp turns into 0. A cell from 100 to 200 under
    // a highlight from 130 to 230 overlaps by 70 and gives 0.7.
    const qreal overlap = std::min(cell.right(), highlight.right()) - std::max(cell.left(), highlight.left());
    return std::clamp(overlap / cell.width(), 0.0, 1.0);
}

void SegmentedBar::setSelected(int index, bool animated) {
    // An index outside the range goes to the nearest end: 5 in a bar of three selects 2. The
    // callback is not run from here.
    index = std::clamp(index, 0, std::max(count() - 1, 0));
    if (index == selected_)
        return;
    if (ControlButton* old = segment(selected_))
        old->setAccessibleSelected(false);
    selected_ = index;
    if (ControlButton* now = segment(selected_))
        now->setAccessibleSelected(true);
    const QRectF target = segmentRect(index);
    if (animated) {
        highlightX_.springTo(target.x(), springResponse, springDamping);
        highlightWidth_.springTo(target.width(), springResponse, springDamping);
    } else {
        highlightX_.jumpTo(target.x());
        highlightWidth_.jumpTo(target.width());
    }
    highlightMoved();
}

void SegmentedBar::clicked(int index) {
    // The selection is already changed when the callback runs. A click on the selected segment
    // moves nothing but still reaches the callback.
    setSelected(index, true);
    if (onSelect_)
        onSelect_(index);
}

void SegmentedBar::highlightMoved() {
    update();
    for (Cell* button : buttons_)
        button->update();
}

void SegmentedBar::layOutSegments() {
    // Cells need whole-number geometry, so the rectangle is widened outward: 10.4 to 50.2 becomes
    // 10 to 51. The highlight keeps the exact fractions.
    for (int i = 0; i < count(); ++i)
        buttons_[size_t(i)]->setGeometry(segmentRect(i).toAlignedRect());
    const QRectF target = segmentRect(selected_);
    highlightX_.jumpTo(target.x());
    highlightWidth_.jumpTo(target.width());
}

void SegmentedBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOutSegments();
}

QSize SegmentedBar::sizeHint() const {
    // All segments share one width, so the widest label, with 8 points at either side, sets the
    // size for each.
    qreal widest = 0;
    for (const Cell* button : buttons_)
        widest = std::max(widest, button->labelWidth() + 16);
    return {int(std::ceil(widest * count() + spacing * (count() - 1) + 2 * padding)), height()};
}

QSize SegmentedBar::minimumSizeHint() const { return {int(2 * padding + count() * 10), height()}; }

void SegmentedBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Shapes::fillRoundedRect(painter, rect(), radius, ControlStyle::white(0.05));
    // The cells are child widgets and paint after the bar, so their labels lie over the highlight.
    Shapes::fillRoundedRect(painter, highlightRect(), highlightRadius, ControlStyle::white(0.12));
}
