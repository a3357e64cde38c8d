#pragma once

#include "ui/AnimatedValue.h"

#include <QPixmap>
#include <QWidget>

#include <vector>

// Shows one of its pages at a time. A change of page is a transition of
// 0.28 s (ease-in-out): the old page fades out moving 6 points down while
// the new one fades in from 6 points down. During it both are drawn from
// snapshots; the new page itself shows once it has arrived.
class StepStack final : public QWidget {
    Q_OBJECT
public:
    static constexpr double duration = 0.28;
    static constexpr qreal offset = 6;

    explicit StepStack(QWidget* parent = nullptr);

    // Takes `page` (its parent becomes the stack); pages keep their order.
    void addPage(QWidget* page);
    QWidget* page(int index) const { return pages_.at(size_t(index)); }
    int current() const { return current_; }
    void setCurrent(int index, bool animated);
    bool isTransitioning() const { return transition_.isAnimating(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap snapshot(QWidget* page);
    void finishTransition();

    std::vector<QWidget*> pages_;
    int current_ = -1;
    QPixmap outgoing_;
    QPixmap incoming_;
    AnimatedValue transition_{1};
};
