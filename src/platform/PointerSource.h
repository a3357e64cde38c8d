#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <memory>

// Where the pointer is and what it does anywhere on the screen, also over
// other programs' windows. Signals come on the main thread, at most one
// `moved` per batch of events read. Tests install a source of their own.
class PointerSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The pointer's position in logical desktop coordinates.
    virtual QPoint position() const = 0;

    // The system's source, made on first use.
    static PointerSource& shared();
    // Installs a source (not owned); nullptr puts the system one back.
    static void setShared(PointerSource* source);

Q_SIGNALS:
    // The pointer moved, or the left button was dragged or let go.
    void moved();
    // The left or right button went down; `at` is where the pointer was.
    void pressed(QPoint at);
    // The left or right button came up again.
    void released();
};

// The system's pointer: XInput2 raw motion and button events read on an X
// connection of its own (they reach us whichever window is under the pointer),
// else polling the pointer's position on a timer (then presses elsewhere are
// not seen).
class SystemPointerSource final : public PointerSource {
    Q_OBJECT
public:
    static constexpr int pollIntervalMs = 50;

    explicit SystemPointerSource(QObject* parent = nullptr);
    ~SystemPointerSource() override;

    QPoint position() const override;
    // True while raw X input events are read; false when polling.
    bool readsRawEvents() const { return raw_ != nullptr; }

private:
    struct RawInput;
    bool startRawInput();
    void readRawEvents();
    void startPolling();
    void poll();

    std::unique_ptr<RawInput> raw_;
    QTimer pollTimer_;
    QPoint lastPolled_;
};
