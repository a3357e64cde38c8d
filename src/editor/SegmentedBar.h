#pragma once

#include "editor/controls/ControlButton.h"
#include "ui/AnimatedValue.h"

#include <QAccessible>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

// A row of equal segments on a faint rounded background with one highlight
// that slides from segment to segment: the editor's tab bar and its
// Still/Animated switch. 2 points of padding around the segments and 2
// between them; the background is a rounded rectangle of radius 9 in white
// 5 %, the highlight one of radius 7 in white 12 %. The highlight is a single
// rectangle whose position and width follow one spring each (response 0.3 s,
// damping 0.85), so a second click while it slides bends it toward the new
// segment. A label is white where the highlight covers it and white 50 %
// elsewhere, so its colour follows the sliding highlight.
//
// A click on a segment moves the highlight (animated) and then reports the
// segment; setSelected() moves it from the model (animated or not).
class SegmentedBar final : public QWidget {
    Q_OBJECT
public:
    struct Segment {
        QString symbol;  // a Symbol name, or empty for a title alone
        QString title;
    };

    static constexpr qreal padding = 2;
    static constexpr qreal spacing = 2;
    static constexpr qreal radius = 9;
    static constexpr qreal highlightRadius = 7;
    static constexpr double springResponse = 0.3;
    static constexpr double springDamping = 0.85;

    // `role`: what each segment is to assistive technology (page tabs for
    // the tab bar, buttons for the switch); the selected one says so.
    SegmentedBar(std::vector<Segment> segments, int segmentHeight, QAccessible::Role role,
                 std::function<void(int index)> onSelect, QWidget* parent = nullptr);

    int selected() const { return selected_; }
    // Moves the highlight to `index`; nothing when it is already there (or on
    // its way), so the model's echo of a click does not stop the slide.
    void setSelected(int index, bool animated);

    int count() const { return int(segments_.size()); }
    ControlButton* segment(int index) const;
    // Where a segment lies, and the highlight as drawn right now.
    QRectF segmentRect(int index) const;
    QRectF highlightRect() const;
    // How much of a segment the highlight covers right now, 0 ... 1.
    qreal coverage(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Cell;

    void layOutSegments();
    void highlightMoved();
    void clicked(int index);

    std::vector<Segment> segments_;
    std::vector<Cell*> buttons_;
    int segmentHeight_;
    std::function<void(int)> onSelect_;
    int selected_ = 0;
    AnimatedValue highlightX_;
    AnimatedValue highlightWidth_;
};
