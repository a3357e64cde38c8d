/*
 * Shows one page of a stack and cross-fades to the next with snapshots. setCurrent grabs both
 * pictures, hides the live pages and runs a value from 0 to 1; its changes repaint the stack, and
 * paintEvent blends the pictures by it. At 1, finishTransition drops the pictures and shows the
 * live page.
 */
#include "onboarding/StepStack.h"

#include "ui/CubicBezier.h"

#include <QLayout>
#include <QPainter>

StepStack::StepStack(QWidget* parent) : QWidget(parent) {
    transition_.setOnChange([this] {
        update();
        if (!transition_.isAnimating() && transition_.value() >= 1)
            finishTransition();
    });
}

void StepStack::addPage(QWidget* page) {
    page->setParent(this);
    page->setGeometry(rect());
    // The new index never equals current_ here, so a page starts hidden; the first one is then
    // shown through setCurrent(0).
    page->setVisible(int(pages_.size()) == current_);
    pages_.push_back(page);
    if (current_ < 0)
        setCurrent(0, false);
}

QPixmap StepStack::snapshot(QWidget* page) {
    // A hidden page may not be laid out at this size yet, so both are forced before the grab.
    page->setGeometry(rect());
    if (QLayout* layout = page->layout())
        layout->activate();
    return page->grab();
}

void StepStack::setCurrent(int index, bool animated) {
    if (index < 0 || index >= int(pages_.size()) || index == current_)
        return;
    QWidget* old = current_ >= 0 ? pages_.at(size_t(current_)) : nullptr;
    QWidget* next = pages_.at(size_t(index));
    current_ = index;
    if (!animated || !old || size().isEmpty()) {
        for (QWidget* page : pages_)
            page->setVisible(page == next);
        outgoing_ = {};
        incoming_ = {};
        transition_.jumpTo(1);
        return;
    }
    // A transition still running hands over what it shows now.
    outgoing_ = old->isVisible() ? snapshot(old) : (incoming_.isNull() ? snapshot(old) : incoming_);
    // Must come after outgoing_ is set, which may take over the previous incoming_.
    incoming_ = snapshot(next);
    // Child widgets draw above their parent, so a visible page would cover the blend.
    for (QWidget* page : pages_)
        page->hide();
    transition_.jumpTo(0);
    transition_.animateTo(1, duration, CubicBezier::easeInOut());
    update();
}

void StepStack::finishTransition() {
    outgoing_ = {};
    incoming_ = {};
    if (current_ >= 0)
        pages_.at(size_t(current_))->show();
    update();
}

void StepStack::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (QWidget* page : pages_)
        page->setGeometry(rect());
}

void StepStack::paintEvent(QPaintEvent*) {
    if (outgoing_.isNull() && incoming_.isNull())
        return;
    QPainter painter(this);
    const qreal t = transition_.value();
    if (!outgoing_.isNull()) {
        // At t = 0.25 the old picture has opacity 0.75 and sits 1.5 points down; the new one has
        // 0.25 and sits 4.5 down.
        painter.setOpacity(1 - t);
        painter.drawPixmap(QPointF(0, offset * t), outgoing_);
    }
    if (!incoming_.isNull()) {
        painter.setOpacity(t);
        painter.drawPixmap(QPointF(0, offset * (1 - t)), incoming_);
    }
}
