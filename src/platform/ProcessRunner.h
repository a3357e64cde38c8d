#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The outcome of one external program run.
struct ProcessResult {
    bool finished = false;  // started and exited on its own before the deadline
    int exitCode = -1;
    QByteArray output;  // standard output

    bool succeeded() const { return finished && exitCode == 0; }
};

// Runs an external program from an argument list: never through a shell, so
// no argument can change what runs.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    virtual ProcessResult run(const QString& program, const QStringList& arguments, QDeadlineTimer deadline) = 0;
};

// Runs programs with QProcess in the given environment. A program name without
// a slash is looked up on that environment's PATH; a run still going at the
// deadline is killed.
class QProcessRunner final : public ProcessRunner {
public:
    explicit QProcessRunner(QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());
    ProcessResult run(const QString& program, const QStringList& arguments, QDeadlineTimer deadline) override;

private:
    QProcessEnvironment environment_;
};
