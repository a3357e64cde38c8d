#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Calls `act` with the modal window of type T once it is up, from inside its
// modal loop (the caller runs the loop next). The flag turns true when it ran.
template <typename T>
std::shared_ptr<bool> whenModalIsUp(std::function<void(T&)> act) {
    auto acted = std::make_shared<bool>(false);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [acted, act = std::move(act), weak = std::weak_ptr(poll)] {
        auto* widget = qobject_cast<T*>(QApplication::activeModalWidget());
        if (widget && widget->isVisible()) {
            *acted = true;
            act(*widget);
            return;
        }
        if (auto again = weak.lock())
            QTimer::singleShot(10, [again] { (*again)(); });
    };
    QTimer::singleShot(0, [poll] { (*poll)(); });
    return acted;
}
