#pragma once

#include "ui/AnimatedValue.h"

#include <QScrollArea>

#include <optional>

class QVBoxLayout;

// The editor's scrolling tab section: a vertical scroll area without scroll
// bars (the wheel and the touchpad still scroll it), transparent, whose
// content is a column of sections with 16 points below the last. It can
// scroll to an item of its content along an ease-out curve; a scroll by the
// user stops such a motion where it is.
class EditorScrollArea final : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int bottomPadding = 16;

    explicit EditorScrollArea(QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    QVBoxLayout* column() const { return column_; }

    // The scroll position that brings the range [top, bottom) of the content
    // into a view `viewHeight` high that now starts at `offset`: none when it
    // is already in view, else the least change (an item taller than the
    // view is aligned at its top). With `alignBottom` the item's bottom goes
    // to the view's bottom. The result is not yet limited to the scroll range.
    static std::optional<int> offsetToShow(int top, int bottom, int offset, int viewHeight, bool alignBottom);

    // Scrolls over `duration` seconds (ease-out) so that `item`, a widget
    // inside the content, is in view (see offsetToShow). Returns whether it
    // scrolls at all.
    bool scrollToItem(const QWidget* item, double duration, bool alignBottom = false);
    // Jumps to the top, ending any motion.
    void scrollToTop();
    // Lays out the content now, so that items stand where they will be drawn.
    void settleLayout();

    int offset() const;
    bool isScrolling() const { return motion_.isAnimating(); }

protected:
    bool viewportEvent(QEvent* event) override;

private:
    void motionStep();
    void stop();

    QWidget* content_;
    QVBoxLayout* column_;
    AnimatedValue motion_;
    bool moving_ = false;  // the bar is being set by the motion
};
