/*
 * Shows whether the working look is on the desktop, and lets the user choose still or animated and
 * apply the look. The controls only write to the store; its change signals come back through
 * refresh(), which compares the store's applied state with the one last shown and blends the
 * button when they differ. setMotion() marks its own write with a flag, so that refresh() can tell
 * a click on the switch from a change made elsewhere.
 */
#include "editor/ApplyBar.h"

#include "editor/FadingText.h"
#include "editor/SegmentedBar.h"
#include "editor/controls/ControlStyle.h"
#include "model/Store.h"
#include "platform/Symbol.h"
#include "shell/BrandMark.h"
#include "ui/Shapes.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using ControlStyle::white;

constexpr double stateDuration = 0.2;
constexpr qreal symbolSize = 11;
constexpr qreal symbolGap = 5;

// Blends each channel separately, alpha included: t = 0 gives `a` and t = 1 gives `b`. The result
// is not limited here, so t has to lie between 0 and 1; paintContent() clamps it first.
QColor mix(const QColor& a, const QColor& b, qreal t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// The symbol and the title side by side, centred in `rect`.
void paintLabel(QPainter& painter, const QRectF& rect, const QString& symbol, const QString& title,
                const QColor& colour) {
    const QFont font = ControlStyle::font(12, QFont::DemiBold);
    const QFontMetricsF metrics(font);
    const qreal box = Symbol::boxSide(symbolSize);
    const qreal width = box + symbolGap + metrics.horizontalAdvance(title);
    // Centres the symbol, the gap and the title as one block. With a box of 14 and a title 36
    // wide, the block is 14 + 5 + 36 = 55 and starts 27.5 left of the centre.
    const qreal x = rect.center().x() - width / 2;
    Symbol::paint(painter, symbol, QPointF(x + box / 2, rect.center().y()), symbolSize, SymbolWeight::semibold,
                  colour);
    painter.setFont(font);
    painter.setPen(colour);
    // drawText() takes the baseline, not the top. With an ascent of 12 and a descent of 4 the
    // baseline lies 4 below the centre, and the text reaches 8 above it and 8 below.
    painter.drawText(QPointF(x + box + symbolGap, rect.center().y() + (metrics.ascent() - metrics.descent()) / 2),
                     title);
}

}  // namespace

const QString ApplyBar::stillHint = QStringLiteral("Sets the frame in the preview as your desktop picture.");
const QString ApplyBar::animatedHint = QStringLiteral("Plays behind your desktop icons. Speed sets the pace.");

ApplyButton::ApplyButton(QWidget* parent) : Press(parent) {
    setFixedSize(size);
    setAccessibleName(QStringLiteral("Apply to desktop"));
    state_.setOnChange([this] { update(); });
}

QString ApplyButton::title() const { return applied_ ? QStringLiteral("Applied") : QStringLiteral("Apply"); }

// applied_ changes at once while state_ may still be travelling, so title() and the accessible
// name already tell the new state during the blend. Repeating the current state returns early and
// leaves a running blend alone.
void ApplyButton::setApplied(bool applied, bool animated) {
    if (applied == applied_)
        return;
    applied_ = applied;
    setAccessibleName(applied ? QStringLiteral("Applied. Apply again") : QStringLiteral("Apply to desktop"));
    if (animated)
        state_.animateTo(applied ? 1 : 0, stateDuration, CubicBezier::easeOut());
    else
        state_.jumpTo(applied ? 1 : 0);
    update();
}

void ApplyButton::paintContent(QPainter& painter, const QRectF& rect) {
    const qreal t = std::clamp(state_.value(), 0.0, 1.0);
    Shapes::fillRoundedRect(painter, rect, radius, mix(Color::brand(), white(0.07), t));
    const QColor text = mix(Color::cream(), white(0.5), t);
    // Both labels multiply this opacity instead of replacing it, so a fade already set on the
    // painter is kept. At t = 0.25 "Apply" is drawn at 75 % of it and "Applied" at 25 %.
    const qreal opacity = painter.opacity();
    // The symbol and title of each state cross-fade.
    if (t < 1) {
        painter.setOpacity(opacity * (1 - t));
        paintLabel(painter, rect, QStringLiteral("display"), QStringLiteral("Apply"), text);
    }
    if (t > 0) {
        painter.setOpacity(opacity * t);
        paintLabel(painter, rect, QStringLiteral("checkmark"), QStringLiteral("Applied"), text);
    }
    painter.setOpacity(opacity);
}

ApplyBar::ApplyBar(Store& store, QWidget* parent) : QWidget(parent), store_(store) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(rowSpacing);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(rowSpacing);
    // The order of the segments gives the index its meaning: 0 is Still and 1 is Animated, both in
    // this callback and in refresh().
    switch_ = new SegmentedBar({{QStringLiteral("livephoto.slash"), QStringLiteral("Still")},
                                {QStringLiteral("livephoto"), QStringLiteral("Animated")}},
                               segmentHeight, QAccessible::Button, [this](int index) { setMotion(index == 1); },
                               this);
    apply_ = new ApplyButton(this);
    apply_->setAction([this] { applyDraft(); });
    row->addWidget(switch_, 1, Qt::AlignVCenter);
    row->addWidget(apply_, 0, Qt::AlignVCenter);
    column->addLayout(row);
    hint_ = new FadingText(ControlStyle::font(11), white(0.62), this);
    column->addWidget(hint_);
    // The first state is set without a blend and remembered, so the refresh() below finds no
    // difference and the button does not animate on opening.
    appliedShown_ = store_.isApplied();
    apply_->setApplied(appliedShown_, false);
    refresh();
    for (auto signal : {&Store::motionChanged, &Store::lookChanged, &Store::desktopChanged, &Store::appliedMotionChanged})
        connect(&store_, signal, this, &ApplyBar::refresh);
}

void ApplyBar::refresh() {
    const bool motion = store_.motion();
    // A change from the switch slides and cross-fades; one from elsewhere
    // (the tray, the quick column) is shown at once.
    switch_->setSelected(motion ? 1 : 0, switching_);
    hint_->setText(motion ? animatedHint : stillHint, switching_);
    const bool applied = store_.isApplied();
    if (applied != appliedShown_) {
        appliedShown_ = applied;
        apply_->setApplied(applied, true);
    }
}

void ApplyBar::setMotion(bool motion) {
    // The store saves the choice; nothing reaches the desktop until Apply.
    switching_ = true;
    // The flag works because the store's signal reaches refresh() inside this call. With a queued
    // connection, refresh() would find it already cleared and the switch would jump.
    store_.setMotion(motion);
    switching_ = false;
}

void ApplyBar::applyDraft() { store_.applyToDesktop(std::nullopt, true, std::nullopt, true); }
