/*
 * Renders a list of widgets into a scratch image that is then dropped; what counts is the picture
 * each widget caches while painting. A zero-interval timer drives paintSome(), and next_ carries
 * the position from turn to turn.
 */
#include "editor/color/SwatchWarmer.h"

#include <QImage>
#include <QWidget>

SwatchWarmer::SwatchWarmer(QObject* parent) : QObject(parent) {
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &SwatchWarmer::paintSome);
}

// The list holds plain pointers, so the widgets must stay alive until isDone().
void SwatchWarmer::start(std::vector<QWidget*> widgets) {
    if (started_)
        return;
    started_ = true;
    widgets_ = std::move(widgets);
    timer_.start();
}

// With 14 widgets the turns paint 6, 6 and 2, and the third one stops the timer.
void SwatchWarmer::paintSome() {
    QImage scratch;
    for (int painted = 0; painted < perTurn && next_ < widgets_.size(); ++painted) {
        QWidget* widget = widgets_[next_++];
        // The picture is kept for the widget's size and pixel ratio: paint
        // at those, as the screen will.
        const qreal ratio = widget->devicePixelRatioF();
        const QSize size = widget->size() * ratio;
        if (scratch.size() != size) {
            scratch = QImage(size, QImage::Format_ARGB32_Premultiplied);
            scratch.setDevicePixelRatio(ratio);
        }
        widget->render(&scratch, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    if (next_ >= widgets_.size())
        timer_.stop();
}
