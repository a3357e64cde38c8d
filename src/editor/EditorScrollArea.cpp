#include "editor/EditorScrollArea.h"

#include "ui/CubicBezier.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

EditorScrollArea::EditorScrollArea(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    content_ = new QWidget;
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(0, 0, 0, bottomPadding);
    column_->setSpacing(0);
    column_->setAlignment(Qt::AlignTop);
    setWidget(content_);
    // setWidget turns the content's background on; the column shows through.
    content_->setAutoFillBackground(false);
    motion_.setOnChange([this] { motionStep(); });
    // Anything but the motion moving the bar (a keyboard focus change, the
    // content getting shorter) ends the motion.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!moving_)
            stop();
    });
}

int EditorScrollArea::offset() const { return verticalScrollBar()->value(); }

std::optional<int> EditorScrollArea::offsetToShow(int top, int bottom, int offset, int viewHeight, bool alignBottom) {
    if (alignBottom) {
        const int target = bottom - viewHeight;
        return target == offset ? std::nullopt : std::optional<int>(target);
    }
    if (top >= offset && bottom <= offset + viewHeight)
        return std::nullopt;
    if (bottom - top > viewHeight || top < offset)
        return top;
    return bottom - viewHeight;
}

void EditorScrollArea::settleLayout() {
    // Layout requests of widgets just shown or changed cascade upwards; two
    // rounds reach the scroll area itself.
    for (int round = 0; round < 2; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

bool EditorScrollArea::scrollToItem(const QWidget* item, double duration, bool alignBottom) {
    if (!item || !content_->isAncestorOf(item))
        return false;
    settleLayout();
    const int top = item->mapTo(content_, QPoint(0, 0)).y();
    const int bottom = top + item->height();
    QScrollBar* bar = verticalScrollBar();
    // From where a running motion is heading, so a second request bends it.
    const int from = motion_.isAnimating() ? int(std::lround(motion_.target())) : bar->value();
    const std::optional<int> wanted = offsetToShow(top, bottom, from, viewport()->height(), alignBottom);
    if (!wanted)
        return false;
    const int target = std::clamp(*wanted, bar->minimum(), bar->maximum());
    if (target == bar->value() && !motion_.isAnimating())
        return false;
    if (!motion_.isAnimating())
        motion_.jumpTo(bar->value());
    motion_.animateTo(target, duration, CubicBezier::easeOut());
    motionStep();
    return true;
}

void EditorScrollArea::scrollToTop() {
    stop();
    verticalScrollBar()->setValue(0);
}

void EditorScrollArea::motionStep() {
    moving_ = true;
    verticalScrollBar()->setValue(int(std::lround(motion_.value())));
    moving_ = false;
}

void EditorScrollArea::stop() {
    if (motion_.isAnimating())
        motion_.jumpTo(verticalScrollBar()->value());
}

bool EditorScrollArea::viewportEvent(QEvent* event) {
    // The user's wheel or touchpad takes over from a running motion.
    if (event->type() == QEvent::Wheel)
        stop();
    return QScrollArea::viewportEvent(event);
}
