/*
 * Shows the stops of a palette as a row of clickable chips followed by the add and remove buttons.
 * A click only calls ColorActions; the row changes when sync() reads the stops back, updates the
 * chips and decides which buttons show. place() then positions everything by hand, with no
 * QLayout, and runs again on each resize. Chips and buttons draw through a PaintCache, under a key
 * made of the state that changes their picture.
 */
#include "editor/color/StopsStrip.h"

#include "editor/color/ColorActions.h"
#include "editor/controls/ColorMath.h"
#include "editor/controls/ControlStyle.h"
#include "editor/controls/HoverLabel.h"
#include "model/Store.h"
#include "platform/Symbol.h"
#include "ui/Shapes.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

using ControlStyle::white;

namespace {

constexpr int side = StopChip::side;
// The narrowest a chip gets when a hand-edited palette has many colours.
constexpr qreal narrowestChip = 4;

}  // namespace

// --- StopChip -------------------------------------------------------------------

StopChip::StopChip(QWidget* parent) : Press(parent) {}

// The mask drops anything above the 24 colour bits, so that the comparison and the six-digit hex
// text see the plain colour. index_ starts at -1, so the first call for a real position always
// goes through, even for an unselected black stop that equals the other defaults.
void StopChip::set(int index, Rgb colour, bool selected) {
    colour &= 0xFFFFFF;
    if (index == index_ && colour == colour_ && selected == selected_)
        return;
    index_ = index;
    colour_ = colour;
    selected_ = selected;
    // Positions are spoken from 1 and the hex is padded with zeros: index 0 with colour 0xFF reads
    // "Colour 1, hex 0000FF".
    setAccessibleName(QStringLiteral("Colour %1, hex %2")
                          .arg(index + 1)
                          .arg(QStringLiteral("%1").arg(colour, 6, 16, QLatin1Char('0')).toUpper()));
    setAccessibleSelected(selected);
    update();
}

void StopChip::paintContent(QPainter& painter, const QRectF& rect) {
    // The key must hold everything the lambda draws from, or an outdated picture could be reused.
    // The index is left out because it is not drawn.
    cache_.draw(painter, rect, qHashMulti(colour_, selected_), [this](QPainter& p, const QRectF& r) {
        p.setRenderHint(QPainter::Antialiasing);
        Shapes::fillRoundedRect(p, r, radius, ColorMath::colourOf(colour_));
        if (selected_)
            Shapes::strokeInside(p, r, radius, 2, white(0.95));
        else
            Shapes::strokeInside(p, r, radius, 1, white(0.18));
    });
}

// --- StopIconButton ---------------------------------------------------------------

StopIconButton::StopIconButton(QString symbol, QString text, std::function<void()> action, QWidget* parent)
    : Press(parent), symbol_(std::move(symbol)) {
    setFixedSize(side, side);
    setAction(std::move(action));
    setAccessibleName(text);
    new HoverLabel(this, text);
}

void StopIconButton::paintContent(QPainter& painter, const QRectF& rect) {
    // A constant key is enough: the symbol is set in the constructor and nothing else in the
    // picture changes.
    cache_.draw(painter, rect, 1, [this](QPainter& p, const QRectF& r) {
        p.setRenderHint(QPainter::Antialiasing);
        Shapes::fillRoundedRect(p, r, 6, white(0.08));
        Symbol::paint(p, symbol_, r.center(), 11, SymbolWeight::bold, Qt::white);
    });
}

// --- StopsStrip -------------------------------------------------------------------

StopsStrip::StopsStrip(ColorActions& actions, QWidget* parent)
    : QWidget(parent),
      actions_(actions),
      add_(new StopIconButton(QStringLiteral("plus"), QStringLiteral("Add a colour"),
                              [actions = &actions_] { actions->addStop(); }, this)),
      remove_(new StopIconButton(QStringLiteral("minus"), QStringLiteral("Remove the last colour"),
                                 [actions = &actions_] { actions->removeStop(); }, this)) {
    setFixedHeight(side);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    sync();
}

// Checks against count_ and not chips_.size(), so a hidden spare chip is never handed out; outside
// the range the result is null.
StopChip* StopsStrip::chip(int index) const {
    return index >= 0 && index < count_ ? chips_[size_t(index)] : nullptr;
}

void StopsStrip::sync() {
    const std::vector<Rgb>& stops = actions_.stops();
    const int count = int(stops.size());
    // The list only grows. Each chip's action keeps the index it was made with, so chip n stands
    // for stop n for good: going from five stops to three hides chips 3 and 4, and a fourth stop
    // brings chip 3 back.
    while (int(chips_.size()) < count) {
        auto* chip = new StopChip(this);
        const int index = int(chips_.size());
        chip->setAction([actions = &actions_, index] { actions->selectStop(index); });
        chips_.push_back(chip);
    }
    for (int index = 0; index < int(chips_.size()); ++index) {
        StopChip* chip = chips_[size_t(index)];
        if (index < count)
            chip->set(index, stops[size_t(index)], actions_.stop() == index);
        // Needed for new chips too: a child made after its parent is on screen stays hidden until
        // it is shown explicitly.
        chip->setVisible(index < count);
    }
    add_->setVisible(count < ColorActions::maximumStops);
    remove_->setVisible(count >= ColorActions::removableCount);
    const bool changedCount = count != count_;
    count_ = count;
    // place() reads count_ and the buttons' hidden flags, so both must be up to date before it
    // runs.
    place();
    if (changedCount)
        updateGeometry();
}

void StopsStrip::place() {
    // isHidden() and not isVisible(): the latter is false for every child while the strip itself
    // is not on screen, and the buttons would get no place then.
    const int buttons = int(!add_->isHidden()) + int(!remove_->isHidden());
    const int items = count_ + buttons;
    qreal chipWidth = side;
    // Only the chips shrink; buttons and gaps keep their size. Five chips and one button want 6 *
    // 28 + 5 * 6 = 198; at a width of 180 each chip gets (180 - 28 - 30) / 5 = 24.4. The count_
    // test also keeps the division from meeting zero.
    if (count_ > 0 && items * side + (items - 1) * spacing > width())
        chipWidth = std::max(narrowestChip, qreal(width() - buttons * side - (items - 1) * spacing) / count_);
    qreal x = 0;
    for (int index = 0; index < count_; ++index) {
        // Both edges are rounded from the exact position, so rounding errors do not add up along
        // the row. At 24.4 wide, the first chip spans 0 to 24 and the second, from 30.4 to 54.8,
        // spans 30 to 55.
        const int left = int(std::lround(x));
        chips_[size_t(index)]->setGeometry(left, 0, int(std::lround(x + chipWidth)) - left, side);
        x += chipWidth + spacing;
    }
    for (StopIconButton* button : {add_, remove_}) {
        if (button->isHidden())
            continue;
        button->move(int(std::lround(x)), 0);
        x += side + spacing;
    }
}

QSize StopsStrip::sizeHint() const {
    const int items = count_ + int(!add_->isHidden()) + int(!remove_->isHidden());
    // With no items the formula gives -6, hence the lower bound of 0.
    return {std::max(0, items * side + (items - 1) * spacing), side};
}

// A minimum width of 0 lets the parent layout squeeze the strip below its hint, which is when
// place() narrows the chips.
QSize StopsStrip::minimumSizeHint() const { return {0, side}; }

void StopsStrip::resizeEvent(QResizeEvent* event) {
    place();
    QWidget::resizeEvent(event);
}
