#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t writeEnd = -1;
// The first termination signal received, 0 before any.
volatile sig_atomic_t requested = 0;
volatile sig_atomic_t watchdogSeconds = 0;
constexpr int handledSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Ends the process with the default action of `signalNumber`, from inside a
// signal handler (only async-signal-safe calls).
void dieOf(int signalNumber) {
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signalNumber, &action, nullptr);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, signalNumber);
    ::sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
    ::raise(signalNumber);
    ::_exit(128 + signalNumber);  // only if the default action did not end it
}

extern "C" void onTerminationSignal(int signalNumber) {
    if (requested != 0) dieOf(signalNumber);  // asked twice: the user means it
    requested = signalNumber;
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    if (writeEnd >= 0)
        [[maybe_unused]] ssize_t written = ::write(writeEnd, &byte, 1);
    ::alarm(unsigned(watchdogSeconds));
    errno = savedErrno;
}

// The quit did not finish in time: end as the first signal asked.
extern "C" void onWatchdog(int) { dieOf(requested != 0 ? int(requested) : SIGTERM); }

void install(int signalNumber, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signalNumber, &action, nullptr);
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent, unsigned watchdog) : QObject(parent) {
    if (writeEnd >= 0 || ::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("termination signals are not handled");
        return;
    }
    writeEnd = fds_[1];
    requested = 0;
    watchdogSeconds = sig_atomic_t(std::max(1u, watchdog));
    notifier_ = new QSocketNotifier(fds_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::drain);

    install(SIGALRM, onWatchdog);
    for (int signalNumber : handledSignals)
        install(signalNumber, onTerminationSignal);
}

TerminationSignals::~TerminationSignals() {
    if (!notifier_)
        return;
    for (int signalNumber : handledSignals)
        install(signalNumber, SIG_DFL);
    ::alarm(0);
    install(SIGALRM, SIG_DFL);
    writeEnd = -1;
    ::close(fds_[0]);
    ::close(fds_[1]);
}

void TerminationSignals::drain() {
    unsigned char bytes[16];
    ssize_t count = 0;
    int last = 0;
    while ((count = ::read(fds_[0], bytes, sizeof bytes)) > 0)
        last = bytes[count - 1];
    if (last)
        Q_EMIT terminationRequested(last);
}
