/*
 * Shows a small text capsule at a widget after the pointer has rested on it for a delay.
 * HoverLabel filters the target's events, schedules the appearance and works out the position;
 * HoverTip, a child of the host widget, fades and paints the capsule. The host is looked up each
 * time the tip is to appear, and while it is up the ancestors between target and host are watched
 * so that it follows them. All positions passed to the tip are in the host's coordinates.
 */
#include "editor/controls/HoverLabel.h"

#include "editor/controls/ControlStyle.h"
#include "ui/SoftShadow.h"
#include "ui/TipCapsule.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const char* const tipHostProperty = "tobrenvalt.tipHost";
constexpr qreal shadowRadius = 8;
constexpr qreal shadowOffset = 3;
// Space kept between a tip and the host's edges.
constexpr qreal hostMargin = 4;

const TipStyle& tipStyle() {
    static const TipStyle style{ControlStyle::font(11, QFont::Medium), Qt::white, QColor::fromRgbF(0.1f, 0.1f, 0.1f),
                                ControlStyle::white(0.12),
                                ShadowStyle{ControlStyle::black(0.4), shadowRadius, QPointF(0, shadowOffset), true}};
    return style;
}

// Room around the capsule for the shadow's blur plus its downward shift. It is used on all four
// sides, though only the bottom needs the shift.
int shadowMargin() { return SoftShadow::marginFor(shadowRadius) + int(std::ceil(shadowOffset)); }

}  // namespace

// --- HoverLabel -----------------------------------------------------------

HoverLabel::HoverLabel(QWidget* target, QString text) : QObject(target), target_(target), text_(std::move(text)) {
    target_->installEventFilter(this);
}

HoverLabel::~HoverLabel() {
    cancelPending();
    // The tip is a child of the host, not of this object, so it would otherwise stay behind when
    // the label goes.
    delete tip_.data();
}

void HoverLabel::setTipHost(QWidget* host) { host->setProperty(tipHostProperty, true); }

void HoverLabel::setText(const QString& text) {
    text_ = text;
    if (tip_) {
        tip_->setText(text);
        placeTip();
    }
}

bool HoverLabel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == target_) {
        switch (event->type()) {
        case QEvent::Enter:
            hoverChanged(true);
            break;
        case QEvent::Leave:
            hoverChanged(false);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            tapped();
            break;
        // Hiding the target ends both a waiting tip and a visible one, without relying on a Leave
        // event.
        case QEvent::Hide:
            cancelPending();
            setHover(false);
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (hover_)
                placeTip();
            break;
        default:
            break;
        }
    } else if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        // An ancestor moved (a scroll, a relayout): the tip goes along.
        placeTip();
    }
    // The filter only observes: the target and its ancestors still handle each event themselves.
    return false;
}

void HoverLabel::hoverChanged(bool entered) {
    // Cancelled on entering as well as leaving, so at most one appearance is waiting.
    cancelPending();
    if (entered) {
        // The scheduled call can outlive the label, so it holds a guarded pointer that turns null
        // when the label is destroyed.
        QPointer<HoverLabel> self(this);
        pending_ = Scheduler::shared().after(delay, [self] {
            if (self)
                self->setHover(true);
        });
    } else {
        setHover(false);
    }
}

// A press removes the tip, and nothing brings it back until the pointer leaves and enters again.
void HoverLabel::tapped() {
    cancelPending();
    setHover(false);
}

void HoverLabel::cancelPending() {
    if (pending_)
        pending_->cancel();
}

// Takes the nearest ancestor marked by setTipHost(), or else the window. For a target that is
// itself a window this is the target, a case setHover() turns away.
QWidget* HoverLabel::host() const {
    for (QWidget* w = target_->parentWidget(); w; w = w->parentWidget()) {
        if (w->property(tipHostProperty).toBool())
            return w;
    }
    return target_->window();
}

void HoverLabel::setHover(bool hover) {
    if (hover == hover_)
        return;
    hover_ = hover;
    if (hover) {
        QWidget* holder = host();
        if (holder == target_)
            return;  // a window of its own has no room beyond itself
        // A target moved under another host needs a new tip, as the old one belongs to the former
        // host.
        if (!tip_ || tip_->parentWidget() != holder) {
            delete tip_.data();
            tip_ = new HoverTip(holder);
        }
        tip_->setText(text_);
        placeTip();
        // Must follow the tip's creation, because the walk up the ancestors stops at the tip's
        // parent.
        followAncestors(true);
        tip_->setPresent(true);
    } else {
        followAncestors(false);
        if (tip_)
            tip_->setPresent(false);
    }
}

void HoverLabel::placeTip() {
    if (!tip_)
        return;
    QWidget* holder = tip_->parentWidget();
    const QPointF origin = target_->mapTo(holder, QPoint(0, 0));
    const QSizeF size = tip_->capsuleSize();
    qreal x = origin.x() + (target_->width() - size.width()) / 2;
    // Centred on the target, then pushed inside the host. In a host 200 wide, an 80 wide tip for a
    // target at 170, 20 wide, would start at 140 and is moved to 116, ending 4 before the edge. If
    // the tip is wider than the host, the left margin wins and the right end is cut.
    x = std::max(hostMargin, std::min(x, holder->width() - hostMargin - size.width()));
    tip_->setCapsule(QRectF(QPointF(x, origin.y() + drop), size));
}

void HoverLabel::followAncestors(bool follow) {
    // Old filters go first, so a repeated call does not leave filters on former ancestors. Entries
    // whose widget has been destroyed are null and skipped.
    for (const QPointer<QWidget>& w : followed_) {
        if (w)
            w->removeEventFilter(this);
    }
    followed_.clear();
    if (!follow || !tip_)
        return;
    QWidget* holder = tip_->parentWidget();
    // The host itself is left out: the tip is its child and moves with it.
    for (QWidget* w = target_->parentWidget(); w && w != holder; w = w->parentWidget()) {
        w->installEventFilter(this);
        followed_.emplace_back(w);
    }
}

// --- HoverTip -------------------------------------------------------------

HoverTip::HoverTip(QWidget* host) : QWidget(host) {
    AccessibleControl::installFactory();
    // Without this, a tip under the pointer would take the hover from the target and cause a Leave
    // that hides it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    presence_.setOnChange([this] {
        update();
        // The widget stays shown through the fade-out and hides at its end; present_ keeps a
        // fade-in that starts from 0 from hiding it.
        if (!present_ && presence_.value() <= 0)
            hide();
    });
    hide();
}

void HoverTip::setText(const QString& text) {
    text_ = text;
    setAccessibleName(text);
    update();
}

QSizeF HoverTip::capsuleSize() const {
    const QFontMetricsF metrics(tipStyle().font);
    return {std::ceil(metrics.horizontalAdvance(text_)) + 2 * padding, capsuleHeight};
}

void HoverTip::setCapsule(const QRectF& capsule) {
    capsule_ = capsule;
    const int margin = shadowMargin();
    // The widget is larger than the capsule by the shadow's margin, since a widget cannot paint
    // outside its own geometry.
    setGeometry(capsule.toAlignedRect().adjusted(-margin, -margin, margin, margin));
    update();
}

void HoverTip::setPresent(bool present) {
    present_ = present;
    if (present) {
        show();
        raise();
    }
    presence_.animateTo(present ? 1 : 0, fadeDuration, CubicBezier::easeOut());
    // Covers a tip dismissed while still fully transparent, without waiting for a change callback
    // to hide it.
    if (!present && presence_.value() <= 0)
        hide();
}

void HoverTip::paintEvent(QPaintEvent*) {
    const qreal presence = std::clamp(presence_.value(), 0.0, 1.0);
    if (presence <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(presence);
    // capsule_ is in the host's coordinates; subtracting the widget's position brings it into the
    // widget's own and keeps the fraction lost in the whole-number geometry.
    paintTipCapsule(painter, capsule_.translated(-QPointF(pos())), text_, tipStyle());
}
