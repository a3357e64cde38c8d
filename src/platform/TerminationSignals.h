#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a signal on the main thread, so that a
// logout or a kill ends the program through its normal quit. One instance per
// process (the handler writes into its pipe).
//
// The normal quit needs the main thread; should it be stuck (a hung file or
// service), the signal must still end the program. So a second termination
// signal ends it at once, and a watchdog armed by the first ends it after
// `watchdogSeconds` when the quit has not finished by then. Either way the
// process dies of the signal it was sent, as it would without a handler.
class TerminationSignals final : public QObject {
    Q_OBJECT
public:
    // Room for the quit-time saves: stills rendered and written at once, and
    // a desktop service given its longest wait to take them.
    static constexpr unsigned defaultWatchdogSeconds = 15;

    explicit TerminationSignals(QObject* parent = nullptr, unsigned watchdogSeconds = defaultWatchdogSeconds);
    // Puts the default actions back and disarms the watchdog: the quit is done.
    ~TerminationSignals() override;

    bool isActive() const { return notifier_ != nullptr; }

Q_SIGNALS:
    void terminationRequested(int signalNumber);

private:
    void drain();

    int fds_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};
