/*
 * Plays a first and a later launch of the program inside one process, both pointed at the same
 * temporary runtime folder. The first claims the folder and then answers requests through its
 * event loop; the later one is refused, or asks the first to reopen and waits for the answer.
 * Because that wait blocks, clients run on a second thread while the test's thread keeps its loop
 * turning. Leftovers of a crash are imitated by writing the lock and socket files by hand.
 */
#include "platform/SingleInstance.h"

#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

namespace {

// Runs a client on another thread while this one keeps answering.
void runBesideEventLoop(const std::function<void()>& client) {
    // Written by the client's thread and read by this one, hence atomic.
    std::atomic<bool> done = false;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        client();
        done = true;
    }));
    thread->start();
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The flag is set slightly before the thread ends, and destroying a QThread that still runs
    // aborts the program.
    thread->wait();
}

// Asks for a reopen as a later launch would.
bool reopenFromAnotherThread(const QString& folder) {
    bool answered = false;
    // The later instance is built inside the client's thread, so what it opens belongs there. The
    // result is read after the thread has been joined, so a plain bool will do.
    runBesideEventLoop([&] { answered = SingleInstance(folder).requestReopen(10000); });
    return answered;
}

TEST(SingleInstance, TheFirstClaimsAndALaterOneIsRefused) {
    QTemporaryDir runtime;
    SingleInstance first(runtime.path());
    ASSERT_TRUE(first.claim());
    SingleInstance second(runtime.path());
    EXPECT_FALSE(second.claim());
}

TEST(SingleInstance, ALaterLaunchMakesTheRunningOneReopen) {
    QTemporaryDir runtime;
    SingleInstance first(runtime.path());
    ASSERT_TRUE(first.claim());
    QSignalSpy reopened(&first, &SingleInstance::reopenRequested);
    EXPECT_TRUE(reopenFromAnotherThread(runtime.path()));
    EXPECT_EQ(reopened.size(), 1);
    EXPECT_TRUE(reopenFromAnotherThread(runtime.path()));
    EXPECT_EQ(reopened.size(), 2);
}

TEST(SingleInstance, NobodyListeningMeansNoAnswer) {
    QTemporaryDir runtime;
    SingleInstance later(runtime.path());
    EXPECT_FALSE(later.requestReopen(300));
}

TEST(SingleInstance, ALockLeftByAProcessThatIsGoneIsTakenOver) {
    QTemporaryDir runtime;
    // A process that has ended leaves its number in the lock, as a crash would.
    QProcess ended;
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForStarted());
    // Has to be read while the process is known to QProcess: once it has finished, processId()
    // gives 0.
    const qint64 pid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    // Asked for its paths only; it never claims, so it leaves the folder as it is.
    SingleInstance probe(runtime.path());
    {
        QFile lock(probe.lockPath());
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        // The lock names this machine beside the process number, since a number can be looked up
        // only on the host it came from.
        lock.write(QByteArray::number(pid) + "\ntobrenvalt\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    // And a socket file nobody serves.
    {
        QFile socket(probe.socketPath());
        // Opening for writing creates an empty plain file. A local socket cannot be bound to a
        // path that exists, so claim() has to clear it away.
        ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    }
    SingleInstance next(runtime.path());
    ASSERT_TRUE(next.claim());
    QSignalSpy reopened(&next, &SingleInstance::reopenRequested);
    // An answer proves that the new instance really listens, not just that it holds the lock.
    EXPECT_TRUE(reopenFromAnotherThread(runtime.path()));
    EXPECT_EQ(reopened.size(), 1);
}

TEST(SingleInstance, OtherTrafficIsIgnored) {
    QTemporaryDir runtime;
    SingleInstance first(runtime.path());
    ASSERT_TRUE(first.claim());
    QSignalSpy reopened(&first, &SingleInstance::reopenRequested);
    runBesideEventLoop([&] {
        QLocalSocket socket;
        socket.connectToServer(first.socketPath());
        if (socket.waitForConnected(5000)) {
            socket.write("quit\n");
            socket.waitForBytesWritten(5000);
            // Staying until the other side hangs up, or 5 seconds pass, gives it time to read the
            // line before the signals are counted.
            socket.waitForDisconnected(5000);
        }
    });
    EXPECT_EQ(reopened.size(), 0);
}

}  // namespace
