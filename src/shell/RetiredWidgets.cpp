/*
 * Decides when a retired widget can be handed to deleteLater by comparing the current event-loop
 * depth with the program's own. At that depth it goes at once; deeper, it joins a waiting list
 * that a timer checks until the list is empty.
 */
#include "shell/RetiredWidgets.h"

#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace {

constexpr int checkIntervalMs = 200;

int programLoopLevel = 1;


std::vector<QPointer<QWidget>>& waiting() {
    static std::vector<QPointer<QWidget>> list;
    return list;
}

int loopLevel() { return QThread::currentThread()->loopLevel(); }

void check();

QTimer& checkTimer() {
    static QTimer* timer = [] {
        auto* t = new QTimer;
        t->setInterval(checkIntervalMs);
        QObject::connect(t, &QTimer::timeout, t, &check);
        return t;
    }();
    return *timer;
}

// The timer also fires inside nested loops, hence the depth test here: at level 2 with a program
// level of 1, widgets keep waiting. Entries whose widget was deleted elsewhere have become null
// and are dropped.
void check() {
    auto& list = waiting();
    for (auto it = list.begin(); it != list.end();) {
        if (!*it) {
            it = list.erase(it);
        } else if (loopLevel() <= programLoopLevel) {
            (*it)->deleteLater();
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    if (list.empty())
        checkTimer().stop();
}

}  // namespace

namespace RetiredWidgets {

void retire(QWidget* widget) {
    if (!widget)
        return;
    widget->hide();
    if (loopLevel() <= programLoopLevel) {
        widget->deleteLater();
        return;
    }
    waiting().push_back(widget);
    if (!checkTimer().isActive())
        checkTimer().start();
}

int waitingCount() {
    int count = 0;
    for (const QPointer<QWidget>& widget : waiting())
        count += widget ? 1 : 0;
    return count;
}

int mainLoopLevel() { return programLoopLevel; }
void setMainLoopLevel(int level) { programLoopLevel = level; }

}  // namespace RetiredWidgets
