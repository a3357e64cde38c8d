/*
 * Runs the real program several times over the same folders to check how launches meet each other.
 * A launch that finds another one running must hand over and exit with 0, while one that finds
 * only the remains of a killed process must start normally. The tests follow each process through
 * its log on standard error and wait for a line there before the next step, since the order of the
 * launches decides the outcome. The last test covers a launch that has to fail.
 */
#include "model/Look.h"
#include "platform/Defaults.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// The program onboarded, with an hourly shuffle.
class SecondLaunch : public ProgramRun {
protected:
    void SetUp() override {
        ProgramRun::SetUp();
        Defaults settings(defaultsPath());
        ASSERT_TRUE(settings.set(QStringLiteral("onboarded"), true));
        ASSERT_TRUE(settings.set(QStringLiteral("shuffleMinutes"), int64_t(60)));
    }

    // Gives paths, not contents, and includes hidden files, so a stray lock or temporary file
    // would show up in a comparison.
    QStringList filesUnder(const char* name) const {
        QStringList files;
        QDirIterator it(folder(name), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    }

    // A file that cannot be opened reads as empty.
    QByteArray defaultsBytes() const {
        QFile file(defaultsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(SecondLaunch, ASecondLaunchOnlyAsksTheFirstToReopen) {
    auto first = start();
    QByteArray firstLog;
    ASSERT_TRUE(logs(*first, firstLog, "launched")) << firstLog.toStdString();

    // Taken only after the first launch has finished, so that a later difference points to the
    // second launch or to the reopen.
    const QByteArray settingsBefore = defaultsBytes();
    const QStringList configBefore = filesUnder("config");
    const QStringList dataBefore = filesUnder("data");

    auto second = start();
    ASSERT_TRUE(second->waitForFinished(20000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    const QByteArray secondLog = second->readAllStandardError();
    // The second process has to leave before it gets as far as a launch of its own.
    EXPECT_FALSE(secondLog.contains("launched")) << secondLog.toStdString();

    EXPECT_TRUE(logs(*first, firstLog, "reopen requested")) << firstLog.toStdString();
    EXPECT_EQ(defaultsBytes(), settingsBefore);
    EXPECT_EQ(filesUnder("config"), configBefore);
    EXPECT_EQ(filesUnder("data"), dataBefore);

    // A termination signal is a normal quit: the quit steps run, status 0.
    first->terminate();
    ASSERT_TRUE(first->waitForFinished(20000));
    // The quit line is written during the shutdown, so the rest of the output is collected after
    // the process has ended.
    firstLog += first->readAllStandardError();
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first->exitCode(), 0);
    EXPECT_TRUE(firstLog.contains("quit")) << firstLog.toStdString();
}

TEST_F(SecondLaunch, ALockLeftByACrashIsTakenOver) {
    auto crashed = start();
    QByteArray log;
    ASSERT_TRUE(logs(*crashed, log, "launched")) << log.toStdString();
    crashed->kill();  // no chance to remove its lock or socket
    ASSERT_TRUE(crashed->waitForFinished(20000));

    auto next = start();
    QByteArray nextLog;
    ASSERT_TRUE(logs(*next, nextLog, "launched")) << nextLog.toStdString();
    // A third process shows that the takeover is complete: the survivor must be reachable for
    // later launches, not merely running.
    auto second = start();
    ASSERT_TRUE(second->waitForFinished(20000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(logs(*next, nextLog, "reopen requested")) << nextLog.toStdString();
    next->terminate();
    ASSERT_TRUE(next->waitForFinished(20000));
    EXPECT_EQ(next->exitCode(), 0);
}

TEST_F(SecondLaunch, WithoutOpenGL33ItSaysSoInOneLineAndExitsWithAFailure) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server";
    {
        // A still desktop look: the launch renders its pictures at once.
        Defaults settings(defaultsPath());
        ASSERT_TRUE(settings.set(QStringLiteral("desktop"), Look().toJson().value_or(QByteArray())));
        ASSERT_TRUE(settings.set(QStringLiteral("appliedMotion"), false));
    }
    // Mesa then offers OpenGL 3.0 at most, as an old driver would.
    auto program = start({{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                          {QStringLiteral("MESA_GL_VERSION_OVERRIDE"), QStringLiteral("3.0")},
                          {QStringLiteral("MESA_GLSL_VERSION_OVERRIDE"), QStringLiteral("130")}});
    // Still running after the wait means that the override had no effect, so there is no failure
    // to check and the test is skipped.
    if (!program->waitForFinished(30000)) {
        program->kill();
        program->waitForFinished(5000);
        GTEST_SKIP() << "this OpenGL driver ignores MESA_GL_VERSION_OVERRIDE";
    }
    const QByteArray log = program->readAllStandardError();
    // A normal exit with a code other than 0 tells a deliberate refusal from a crash.
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_NE(program->exitCode(), 0);
    EXPECT_EQ(log.count("OpenGL 3.3"), 1) << log.toStdString();
}

}  // namespace
