#pragma once

#include <QObject>

class QWindow;

// Tells whether a window is entirely covered by other windows, from the X
// server's visibility events (Qt's xcb platform does not ask for them). Only
// a server without a compositor knows this; elsewhere a window never reads as
// covered. Main thread only.
class X11Visibility final : public QObject {
    Q_OBJECT
public:
    explicit X11Visibility(QObject* parent = nullptr);
    ~X11Visibility() override;

    // Starts listening on the window's native window (again after the native
    // window was made anew); does nothing off X11 or before it exists.
    void watch(QWindow* window);
    bool fullyObscured() const { return obscured_; }

Q_SIGNALS:
    void changed(bool fullyObscured);

private:
    class Filter;
    friend class Filter;
    void receive(bool obscured);

    quint32 window_ = 0;
    bool obscured_ = false;
};
