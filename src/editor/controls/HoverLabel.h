#pragma once

#include "editor/controls/AccessibleControl.h"
#include "platform/Scheduler.h"
#include "ui/AnimatedValue.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class HoverTip;

// A delayed tip for any widget: 0.45 seconds after the pointer enters the
// widget (through the shared Scheduler, so tests run it in virtual time) a
// small dark capsule with the text fades in, hanging 32 points below the
// widget's top edge and centred on it. Leaving hides it at once; a click on
// the widget hides it and cancels a pending showing, and the widget's own
// click still happens. Moving within the widget does not restart the wait.
//
// The tip hangs below its widget and may reach past the widget's parents
// (the editor's header row is 26 points high, the tip ends near 56), so it
// is not a child of the widget: it is a mouse-transparent child of the tip
// host, raised above the host's other children and moved with the widget.
// The host is the nearest ancestor marked with setTipHost() (the editor marks
// its root widget, so a tip is clipped only by the editor's own shape and
// fades with it), else the widget's window. The tip is kept inside the host's
// rectangle.
//
// The HoverLabel is a child of the widget and goes with it; hiding the widget
// hides the tip.
class HoverLabel final : public QObject {
    Q_OBJECT
public:
    static constexpr double delay = 0.45;
    static constexpr qreal drop = 32;

    HoverLabel(QWidget* target, QString text);
    ~HoverLabel() override;

    // Marks `host` as the widget that holds the tips of its descendants.
    static void setTipHost(QWidget* host);

    QWidget* target() const { return target_; }
    QString text() const { return text_; }
    void setText(const QString& text);

    // The tip is (or is becoming) shown.
    bool isShown() const { return hover_; }
    // A showing is scheduled.
    bool isPending() const { return pending_ && pending_->isPending(); }
    // The tip widget; none until first shown.
    HoverTip* tip() const { return tip_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hoverChanged(bool entered);
    void tapped();
    void cancelPending();
    void setHover(bool hover);
    QWidget* host() const;
    void placeTip();
    void followAncestors(bool follow);

    QWidget* target_;
    QString text_;
    bool hover_ = false;
    DelayedTaskHandle pending_;
    QPointer<HoverTip> tip_;
    std::vector<QPointer<QWidget>> followed_;
};

// The capsule of a HoverLabel: the text in Inter 11 medium, white, 9 points
// of padding at the sides, 24 points high, on grey 0.1 with a border of white
// 12 % and a soft shadow; fades in and out over 0.12 s (ease-out). To
// assistive technology it is a tool tip named by its text.
class HoverTip final : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    static constexpr qreal capsuleHeight = 24;
    static constexpr qreal padding = 9;
    static constexpr double fadeDuration = 0.12;

    explicit HoverTip(QWidget* host);

    void setText(const QString& text);
    QString text() const { return text_; }
    // The capsule's size at its ideal width.
    QSizeF capsuleSize() const;
    // Puts the capsule at `capsule` (host coordinates).
    void setCapsule(const QRectF& capsule);
    // The capsule in host coordinates.
    QRectF capsule() const { return capsule_; }

    void setPresent(bool present);
    bool isPresent() const { return present_; }
    qreal presence() const { return presence_.value(); }

    QAccessible::Role accessibleRole() const override { return QAccessible::ToolTip; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QRectF capsule_;
    bool present_ = false;
    AnimatedValue presence_{0};
};
