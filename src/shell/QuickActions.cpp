/*
 * Draws the quick column and its tips and turns clicks into store or menu actions. The column's
 * refresh copies store state into the buttons, while hoverChanged passes the edge state's hovered
 * row to each button, which in turn shows or withdraws its tip. Animated values hold the hover
 * look, the tip's presence and the column's fade; their change callbacks repaint, and hide a
 * widget only once its fade has reached zero. Tips are children of another widget, so buttons
 * place them in that widget's coordinates and the column passes on their drawnAreaChanged signals.
 */
#include "shell/QuickActions.h"

#include "model/Store.h"
#include "platform/Fonts.h"
#include "platform/Symbol.h"
#include "shell/MenuActions.h"
#include "ui/Shapes.h"
#include "ui/SoftShadow.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal iconPointSize = 13;
constexpr double hoverDuration = 0.15;
constexpr double columnFadeDuration = 0.18;
constexpr qreal tipShadowRadius = 8;
constexpr qreal tipShadowOffset = 3;

const QFont& tipFont() {
    static const QFont font = Fonts::interfaceFont(11, QFont::Medium);
    return font;
}

QColor white(qreal opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }

// Room around a tip's capsule for its shadow and its slide.
int tipMargin() { return SoftShadow::marginFor(tipShadowRadius) + int(std::ceil(QuickTip::slide + tipShadowOffset)); }

}  // namespace

// --- QuickButton ----------------------------------------------------------

QuickButton::QuickButton(int index, QWidget* tipParent, QWidget* parent)
    : PressButton(parent), index_(index), tip_(new QuickTip(tipParent)) {
    setFixedSize(side, side);
    setPressedScale(1);
    setPressedOpacity(0.7);
    hover_.setOnChange([this] { update(); });
}

void QuickButton::setSymbol(const QString& symbol) {
    if (symbol == symbol_)
        return;
    symbol_ = symbol;
    update();
}

void QuickButton::setLabel(const QString& label) {
    if (label == label_)
        return;
    label_ = label;
    setAccessibleName(label);
    // The text goes in before placeTip, which measures the capsule from it.
    tip_->setText(label);
    placeTip();
}

void QuickButton::setRowHovered(bool hovered, bool animated) {
    if (hovered == rowHovered_)
        return;
    rowHovered_ = hovered;
    if (animated)
        hover_.animateTo(hovered ? 1 : 0, hoverDuration, CubicBezier::easeOut());
    else
        hover_.jumpTo(hovered ? 1 : 0);
    // Placed again before it appears: moveEvent reports moves of the button within the column, not
    // moves of the column itself.
    placeTip();
    tip_->setPresent(hovered, animated);
}

void QuickButton::setColumnOpacity(qreal opacity) {
    if (opacity == columnOpacity_)
        return;
    columnOpacity_ = opacity;
    update();
}

void QuickButton::setEdge(Edge edge) {
    edge_ = edge;
    placeTip();
}

// Runs from 0.72 at rest to 1 under the pointer, so halfway through the hover it is 0.86. A
// disabled button stays at 0.3 whether hovered or not.
qreal QuickButton::iconOpacity() const {
    if (!isEnabled())
        return 0.3;
    return 0.72 + (1.0 - 0.72) * hover_.value();
}

qreal QuickButton::discOpacity() const { return isEnabled() ? 0.1 * hover_.value() : 0; }

void QuickButton::paintContent(QPainter& painter, const QRectF& rect) {
    // Multiplied into the painter's opacity, so whatever opacity the painter already carries stays
    // in effect while the column fades.
    painter.setOpacity(painter.opacity() * std::clamp(columnOpacity_, 0.0, 1.0));
    if (const qreal disc = discOpacity(); disc > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(white(disc));
        painter.drawEllipse(rect);
    }
    if (!symbol_.isEmpty())
        Symbol::paint(painter, symbol_, rect.center(), iconPointSize, SymbolWeight::medium, white(iconOpacity()));
}

// Only the disc takes the pointer. With a side of 34 the radius is 17, while a corner lies about
// 24 from the centre and misses.
bool QuickButton::hitTest(const QPointF& position) const {
    const QPointF d = position - QRectF(rect()).center();
    return std::hypot(d.x(), d.y()) <= side / 2.0;
}

// Both the icon's and the disc's opacity depend on the enabled state, so a change needs a repaint.
void QuickButton::changeEvent(QEvent* event) {
    PressButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

// The tip has a different parent and does not move along with the button.
void QuickButton::moveEvent(QMoveEvent* event) {
    PressButton::moveEvent(event);
    placeTip();
}

// Rests the capsule level with the button's centre, in the host's coordinates. On the left edge, a
// button whose left side is at 7 gets a tip starting at 57; on the right edge the same distance is
// measured back from the button's right side. mapTo needs the host to be an ancestor of the
// button.
void QuickButton::placeTip() {
    QWidget* host = tip_->parentWidget();
    if (!host)
        return;
    const QRectF button(mapTo(host, QPoint(0, 0)), QSizeF(size()));
    const QSizeF size = tip_->capsuleSize();
    const qreal x = edge_ == Edge::left ? button.left() + QuickTip::offset
                                        : button.right() - QuickTip::offset - size.width();
    tip_->setResting(QRectF(QPointF(x, button.center().y() - size.height() / 2), size), edge_);
}

// --- QuickTip -------------------------------------------------------------

QuickTip::QuickTip(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Runs as the presence changes. The present_ check keeps a tip that is just starting to
    // appear, with presence still at zero, from being hidden.
    presence_.setOnChange([this] {
        relayout();
        update();
        if (!present_ && presence_.value() <= 0)
            hide();
        Q_EMIT drawnAreaChanged();
    });
    hide();
}

void QuickTip::setText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    update();
    // A new width: without a compositor the window's shape must follow.
    Q_EMIT drawnAreaChanged();
}

// The width is rounded up so the text is not cut: an advance of 80.3 gives 81 + 2 * 10 = 101, by
// 26 high.
QSizeF QuickTip::capsuleSize() const {
    const QFontMetricsF metrics(tipFont());
    return {std::ceil(metrics.horizontalAdvance(text_)) + 2 * padding, height};
}

void QuickTip::setResting(const QRectF& capsule, Edge edge) {
    if (capsule == resting_ && edge == edge_)
        return;
    resting_ = capsule;
    edge_ = edge;
    relayout();
    Q_EMIT drawnAreaChanged();
}

// Showing comes before the fade so that its first steps are visible. An animated withdrawal
// usually leaves the widget up, and the presence callback hides it at the end.
void QuickTip::setPresent(bool present, bool animated) {
    present_ = present;
    if (present) {
        relayout();
        show();
        raise();
    }
    if (animated)
        presence_.animateTo(present ? 1 : 0, hoverDuration, CubicBezier::easeOut());
    else
        presence_.jumpTo(present ? 1 : 0);
    if (!present && presence_.value() <= 0)
        hide();
    Q_EMIT drawnAreaChanged();
}

// At a presence of 0.25 the capsule is 3 to the left of its resting place on the left edge, or 3
// to the right on the right edge.
QRectF QuickTip::capsule() const {
    // Away from the middle by the slide while it is not fully there: it
    // comes from and leaves towards the handle's side.
    const qreal away = (1 - std::clamp(presence_.value(), 0.0, 1.0)) * slide;
    return resting_.translated(edge_ == Edge::left ? -away : away, 0);
}

// The geometry follows the resting place, not the slid capsule, so the widget stays still while
// the capsule moves inside it; the margin leaves room for that.
void QuickTip::relayout() {
    const int margin = tipMargin();
    setGeometry(resting_.toAlignedRect().adjusted(-margin, -margin, margin, margin));
}

void QuickTip::paintEvent(QPaintEvent*) {
    const qreal presence = std::clamp(presence_.value(), 0.0, 1.0);
    if (presence <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(presence);
    // capsule() is in the parent's coordinates, and painting needs the widget's own.
    const QRectF shape = capsule().translated(-QPointF(pos()));
    const qreal radius = shape.height() / 2;
    SoftShadow::paint(painter, shape, radius,
                      {QColor::fromRgbF(0, 0, 0, 0.35f), tipShadowRadius, QPointF(0, tipShadowOffset), true});
    Shapes::fillRoundedRect(painter, shape, radius, QColor::fromRgbF(0.06f, 0.06f, 0.06f));
    Shapes::strokeInside(painter, shape, radius, 1, white(0.1));
    painter.setPen(Qt::white);
    painter.setFont(tipFont());
    painter.drawText(shape, Qt::AlignCenter, text_);
}

// --- QuickActions ---------------------------------------------------------

QuickActions::QuickActions(EdgeState& state, Store& store, Actions actions, QWidget* tipParent, QWidget* parent)
    : QWidget(parent), state_(state), store_(store), actions_(std::move(actions)) {
    setFixedSize(48, columnHeight());
    for (int i = 0; i < rowCount; ++i) {
        auto* button = new QuickButton(i, tipParent, this);
        // Centred in the 48 wide column at x = 7, with rows at y = 0, 36, 72 and so on.
        button->move((width() - QuickButton::side) / 2, i * (QuickButton::side + spacing));
        connect(button->tip(), &QuickTip::drawnAreaChanged, this, &QuickActions::drawnAreaChanged);
        buttons_.push_back(button);
    }
    button(0)->setSymbol(QStringLiteral("shuffle"));
    button(0)->setLabel(QStringLiteral("New wallpaper"));
    button(0)->setAction([this] { store_.newWallpaper(); });
    button(1)->setSymbol(QStringLiteral("arrow.uturn.backward"));
    button(1)->setAction([this] { store_.previousWallpaper(); });
    // This button's symbol and label depend on the motion, so refresh sets them, as it does the
    // label and enabled state of the previous-wallpaper button.
    button(2)->setAction([this] { toggleDesktopMotion(); });
    button(3)->setSymbol(QStringLiteral("square.stack"));
    button(3)->setLabel(QStringLiteral("Presets"));
    button(3)->setAction([this] {
        // The menu opens after this click's own handling has finished.
        if (actions_.showPresetsMenu)
            MenuActions::deferred(actions_.showPresetsMenu);
    });
    button(4)->setSymbol(QStringLiteral("slider.horizontal.3"));
    button(4)->setLabel(QStringLiteral("Open editor"));
    button(4)->setAction([this] {
        if (actions_.openEditor)
            actions_.openEditor();
    });

    opacity_.setOnChange([this] {
        for (QuickButton* b : buttons_)
            b->setColumnOpacity(opacity_.value());
        if (!shown_ && opacity_.value() <= 0)
            hide();
    });
    connect(&store_, &Store::desktopHistoryChanged, this, &QuickActions::refresh);
    connect(&store_, &Store::appliedMotionChanged, this, &QuickActions::refresh);
    connect(&state_, &EdgeState::quickHoverChanged, this, [this] { hoverChanged(true); });
    refresh();
    setEdge(store_.edge());
    hoverChanged(false);
    setShown(false, false);
}

void QuickActions::refresh() {
    const bool hasPrevious = !store_.desktopHistory().empty();
    button(1)->setLabel(hasPrevious ? QStringLiteral("Previous wallpaper") : QStringLiteral("No previous wallpaper"));
    button(1)->setEnabled(hasPrevious);
    const bool animated = store_.appliedMotion();
    button(2)->setSymbol(animated ? QStringLiteral("livephoto") : QStringLiteral("livephoto.slash"));
    button(2)->setLabel(animated ? QStringLiteral("Animated \u00B7 click to freeze")
                                 : QStringLiteral("Still \u00B7 click to animate"));
}

// Outside quick mode the row is empty, and an empty optional equals no index, so every button
// loses its hover.
void QuickActions::hoverChanged(bool animated) {
    const std::optional<int> row = state_.mode() == EdgeState::Mode::quick ? state_.quickHover() : std::nullopt;
    for (QuickButton* b : buttons_)
        b->setRowHovered(row == b->index(), animated);
}

// Mouse events are let through as soon as hiding begins, so a column that is still fading out
// takes no clicks. The hover is worked out again at the end, in case the mode changed along with
// the visibility.
void QuickActions::setShown(bool shown, bool animated) {
    shown_ = shown;
    if (shown)
        show();
    setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    if (animated)
        opacity_.animateTo(shown ? 1 : 0, columnFadeDuration, CubicBezier::easeOut());
    else
        opacity_.jumpTo(shown ? 1 : 0);
    // Buttons start at opacity 1 but the column at 0, so the value is passed on here even when it
    // has not changed.
    for (QuickButton* b : buttons_)
        b->setColumnOpacity(opacity_.value());
    if (!shown && opacity_.value() <= 0)
        hide();
    hoverChanged(animated);
}

void QuickActions::setEdge(Edge edge) {
    for (QuickButton* b : buttons_)
        b->setEdge(edge);
}

void QuickActions::toggleDesktopMotion() { MenuActions::applyDesktopMotion(store_, !store_.appliedMotion()); }
