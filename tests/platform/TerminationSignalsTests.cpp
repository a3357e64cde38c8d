#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const childVariable = "TOBRENVALT_TERMINATION_CHILD";

// Run as a child of the test below: handles the termination signals, then
// blocks its main thread for good in open() on a FIFO that nobody writes, as a
// hung file once blocked the program.
TEST(TerminationSignalsChild, BlocksItsMainThread) {
    const QByteArray setting = qgetenv(childVariable);
    if (setting.isEmpty())
        GTEST_SKIP() << "runs only as the child of the termination tests";
    const QList<QByteArray> parts = setting.split(' ');  // "<watchdog seconds> <fifo>"
    ASSERT_EQ(parts.size(), 2);
    TerminationSignals signals_(nullptr, parts[0].toUInt());
    ASSERT_TRUE(signals_.isActive());
    ::write(STDOUT_FILENO, "ready\n", 6);
    const int fd = ::open(parts[1].constData(), O_RDONLY);  // never returns
    if (fd >= 0) ::close(fd);
}

class TerminationSignalsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QProcess child;

    void TearDown() override {
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished(5000);
        }
    }

    // Starts the child with the given watchdog and waits until its main
    // thread is about to block.
    void startBlockedChild(unsigned watchdogSeconds) {
        const QString fifo = dir.filePath(QStringLiteral("never-written"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(childVariable), QStringLiteral("%1 %2").arg(watchdogSeconds).arg(fifo));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=TerminationSignalsChild.BlocksItsMainThread")});
        ASSERT_TRUE(child.waitForStarted(20000));
        QByteArray out;
        while (!out.contains("ready\n") && child.waitForReadyRead(20000)) out += child.readAllStandardOutput();
        ASSERT_TRUE(out.contains("ready\n")) << out.toStdString();
    }

    // Whether the child ended within `seconds`, sending SIGTERM every tenth of
    // a second when `repeat`.
    bool endsWithin(int seconds, bool repeat) {
        ::kill(pid_t(child.processId()), SIGTERM);
        for (int i = 0; i < seconds * 10; ++i) {
            if (child.waitForFinished(100)) return true;
            if (repeat) ::kill(pid_t(child.processId()), SIGTERM);
        }
        return false;
    }
};

TEST_F(TerminationSignalsTest, ASecondSignalEndsABlockedProgramAtOnce) {
    startBlockedChild(3600);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(endsWithin(60, true)) << "a blocked main thread kept the program alive";
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);  // died of the signal, as without a handler
    EXPECT_EQ(child.exitCode(), SIGTERM);
}

TEST_F(TerminationSignalsTest, TheWatchdogEndsABlockedProgramAfterOneSignal) {
    startBlockedChild(1);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(endsWithin(60, false)) << "one signal never ended a blocked program";
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(child.exitCode(), SIGTERM);
}

TEST(TerminationSignals, ASignalAsksTheMainThreadToQuit) {
    TerminationSignals signals_;
    ASSERT_TRUE(signals_.isActive());
    QSignalSpy spy(&signals_, &TerminationSignals::terminationRequested);
    ::raise(SIGHUP);
    ASSERT_TRUE(spy.wait(10000));
    EXPECT_EQ(spy.takeFirst().at(0).toInt(), SIGHUP);
}

}  // namespace
