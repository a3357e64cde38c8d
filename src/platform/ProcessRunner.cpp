/*
 * Runs one program to its end or to the deadline and returns its exit code and standard output;
 * each early return leaves the result unfinished with exit code -1.
 */
#include "platform/ProcessRunner.h"

#include "platform/Deadline.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace {
// A short grace period to reap a killed child so none is left as a zombie.
constexpr int reapMs = 200;

// A name with a slash is returned as it is, unchecked; a bad one fails later in waitForStarted().
QString resolve(const QString& program, const QProcessEnvironment& environment) {
    if (program.contains(QLatin1Char('/'))) return program;
    const QStringList path = environment.value(QStringLiteral("PATH")).split(QDir::listSeparator(), Qt::SkipEmptyParts);
    return QStandardPaths::findExecutable(program, path);
}
}  // namespace

QProcessRunner::QProcessRunner(QProcessEnvironment environment) : environment_(std::move(environment)) {}

ProcessResult QProcessRunner::run(const QString& program, const QStringList& arguments, QDeadlineTimer deadline) {
    ProcessResult result;
    const QString executable = resolve(program, environment_);
    if (executable.isEmpty()) return result;

    QProcess process;
    process.setProcessEnvironment(environment_);
    // A program that reads its input gets end of file at once instead of waiting.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(executable, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(remainingMs(deadline))) return result;
    // Takes only what waitForStarted() left of the same deadline.
    if (!process.waitForFinished(remainingMs(deadline))) {
        process.kill();
        process.waitForFinished(reapMs);
        return result;
    }
    // A program ended by a signal counts as not finished.
    result.finished = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.output = process.readAllStandardOutput();
    return result;
}
