#pragma once

#include "editor/controls/Press.h"
#include "ui/AnimatedValue.h"

#include <QWidget>

class FadingText;
class SegmentedBar;
class Store;

// The Apply button: 92 by 32 points, radius 9. Not applied: "display" and
// "Apply" in cream on brand red; applied: "checkmark" and "Applied" in white
// 50 % on white 7 %. A change of state blends over 0.2 s (ease-out). It is
// never disabled: a click while applied applies the same look again.
class ApplyButton final : public Press {
    Q_OBJECT
public:
    static constexpr QSize size{92, 32};
    static constexpr qreal radius = 9;

    explicit ApplyButton(QWidget* parent = nullptr);

    bool isApplied() const { return applied_; }
    void setApplied(bool applied, bool animated);
    // 0 while showing "Apply", 1 while showing "Applied", between while
    // blending.
    qreal appliedness() const { return state_.value(); }
    QString title() const;

protected:
    void paintContent(QPainter& painter, const QRectF& rect) override;
    qreal focusRadius() const override { return radius; }

private:
    bool applied_ = false;
    AnimatedValue state_{0};
};

// Below the live preview: the Still/Animated switch and the Apply button in
// one row, and under them the hint that says what applying will do. It
// shows the store's state and changes it only through its controls: the
// switch sets the editor's motion choice, Apply puts the working look on the
// desktop with that motion.
class ApplyBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int segmentHeight = 28;
    static constexpr int rowSpacing = 8;
    static const QString stillHint;
    static const QString animatedHint;

    explicit ApplyBar(Store& store, QWidget* parent = nullptr);

    SegmentedBar* motionSwitch() const { return switch_; }
    ApplyButton* applyButton() const { return apply_; }
    FadingText* hint() const { return hint_; }

    // Shows the store's motion choice and whether the working look is on the
    // desktop (it follows the store by itself).
    void refresh();

    // The actions of the switch and the button.
    void setMotion(bool motion);
    void applyDraft();

private:
    Store& store_;
    SegmentedBar* switch_;
    ApplyButton* apply_;
    FadingText* hint_;
    bool appliedShown_ = false;
    // The motion is being set by the switch: the hint cross-fades.
    bool switching_ = false;
};
