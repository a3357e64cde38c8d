// The tray program as a user runs it: the time from launch until the status
// item is shown, what it costs while it sits in the tray at rest (CPU over a
// minute, resident memory), and how long quitting takes. Needs an X server
// (xvfb-run); an XEmbed tray of the tests' own docks the item.
#include "BenchMain.h"
#include "model/Look.h"
#include "platform/Defaults.h"
#include "support/XEmbedTray.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

// One tray for the whole run: an X server with no clients left may reset,
// and a connection made meanwhile fails.
XEmbedTray& standInTray() {
    static XEmbedTray tray(QString::fromLocal8Bit(qgetenv("DISPLAY")), {});
    return tray;
}

QString programPath() {
    const QByteArray given = qgetenv("TOBRENVALT_PROGRAM");
    if (!given.isEmpty())
        return QString::fromLocal8Bit(given);
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../src/shell/tobrenvalt"));
}

// One run of the program in folders of its own, onboarded; with `stillLook`
// the desktop shows the default look as a still wallpaper, else nothing.
struct ProgramRun {
    QTemporaryDir root;
    QProcess process;
    QByteArray log;

    explicit ProgramRun(bool stillLook = false, bool handleHidden = false) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"config", "data", "cache", "runtime"})
            QDir().mkpath(root.filePath(QString::fromLatin1(name)));
        QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("runtime")));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tobrenvalt.shell.info=true"));
        // No StatusNotifier host here: the stand-in XEmbed tray serves.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        Defaults settings(root.filePath(QStringLiteral("config/tobrenvalt/defaults.json")));
        settings.set(QStringLiteral("onboarded"), true);
        if (stillLook) {
            settings.set(QStringLiteral("desktop"), Look().toJson().value_or(QByteArray()));
            settings.set(QStringLiteral("appliedMotion"), false);
        }
        settings.set(QStringLiteral("handleHidden"), handleHidden);
        process.setProcessEnvironment(environment);
    }
    ~ProgramRun() {
        process.terminate();
        if (!process.waitForFinished(10000))
            process.kill();
        process.waitForFinished(10000);
    }
    bool startAndWaitFor(const QByteArray& line) {
        process.start(programPath(), QStringList{});
        if (!process.waitForStarted(10000))
            return false;
        while (!log.contains(line) && process.state() == QProcess::Running) {
            process.waitForReadyRead(20);
            log += process.readAllStandardError();
        }
        return log.contains(line);
    }
};

// utime + stime of a process in seconds, and its resident memory in KiB.
double cpuSeconds(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // Fields after the name start at 3 (state); utime and stime are 14 and 15.
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

double residentKiB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    return 0;
}

// Starts the program and waits for its status item; false (and the run
// skipped with the reason) when that fails.
bool startShown(benchmark::State& state, const XEmbedTray& tray, ProgramRun& run) {
    if (!tray.ok()) {
        state.SkipWithError("needs an X server");
        return false;
    }
    if (!run.startAndWaitFor("status item shown")) {
        state.SkipWithError(run.log.constData());
        return false;
    }
    return true;
}

void BM_StartUpToStatusItem(benchmark::State& state) {
    XEmbedTray& tray = standInTray();
    for (auto _ : state) {
        ProgramRun run;
        QElapsedTimer clock;
        clock.start();
        if (!startShown(state, tray, run))
            return;
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_StartUpToStatusItem)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_RestingMinute(benchmark::State& state) {
    XEmbedTray& tray = standInTray();
    for (auto _ : state) {
        ProgramRun run(true, state.range(0) == 0);
        if (!startShown(state, tray, run))
            return;
        QThread::sleep(5);  // let the still pictures be written
        const qint64 pid = run.process.processId();
        const double before = cpuSeconds(pid);
        QThread::sleep(60);
        const double used = cpuSeconds(pid) - before;
        state.counters["cpu_percent_of_one_core"] = used / 60.0 * 100.0;
        state.counters["resident_MiB"] = residentKiB(pid) / 1024.0;
    }
}
// handle:0 hides the edge handle, so the tray program alone is measured;
// handle:1 keeps its miniature on screen at its resting rate.
BENCHMARK(BM_RestingMinute)->ArgName("handle")->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

// Quitting with a still wallpaper: rest:0 quits as soon as the status item
// shows (the launch's pictures are still being rendered and written, the
// first frames of the handle compiled); rest:1 once they are written and the
// program has settled, with nothing pending. The quit is the program's own
// (SIGTERM takes the path of "Quit Tobrenvalt"); the time runs until the
// process has ended.
void BM_Quit(benchmark::State& state) {
    XEmbedTray& tray = standInTray();
    const bool settled = state.range(0) == 1;
    for (auto _ : state) {
        ProgramRun run(true);
        if (!startShown(state, tray, run))
            return;
        if (settled) {
            const QString defaults = run.root.filePath(QStringLiteral("config/tobrenvalt/defaults.json"));
            for (int i = 0; i < 200; ++i) {
                QFile file(defaults);
                if (file.open(QIODevice::ReadOnly) && file.readAll().contains("latestPictures"))
                    break;
                QThread::msleep(50);
            }
            QThread::msleep(5000);
        }
        QElapsedTimer clock;
        clock.start();
        ::kill(pid_t(run.process.processId()), SIGTERM);
        if (!run.process.waitForFinished(20000)) {
            state.SkipWithError("the program did not end");
            return;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_Quit)->ArgName("rest")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return runRegisteredBenchmarks(argc, argv);
}
