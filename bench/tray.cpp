// The tray program as a user runs it: the time from launch until the status
// item is shown, and what it costs while it sits in the tray at rest (CPU
// over a minute, resident memory). Needs an X server (xvfb-run); a stand-in
// tray owns the system tray selection so that the item can be shown.
#include "BenchMain.h"
#include "model/Look.h"
#include "platform/Defaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

// Owns _NET_SYSTEM_TRAY_S0, as a panel's tray does.
struct StandInTray {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    bool ok = !xcb_connection_has_error(c);

    StandInTray() {
        if (!ok)
            return;
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const xcb_window_t window = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        const xcb_atom_t selection = intern("_NET_SYSTEM_TRAY_S0");
        xcb_set_selection_owner(c, window, selection, XCB_CURRENT_TIME);
        xcb_client_message_event_t manager;
        std::memset(&manager, 0, sizeof manager);
        manager.response_type = XCB_CLIENT_MESSAGE;
        manager.format = 32;
        manager.window = screen->root;
        manager.type = intern("MANAGER");
        manager.data.data32[0] = XCB_CURRENT_TIME;
        manager.data.data32[1] = selection;
        manager.data.data32[2] = window;
        xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&manager));
        xcb_flush(c);
    }
    ~StandInTray() { xcb_disconnect(c); }
    xcb_atom_t intern(const char* name) {
        auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }
};

// One tray for the whole run: an X server with no clients left may reset,
// and a connection made meanwhile fails.
StandInTray& standInTray() {
    static StandInTray tray;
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
bool startShown(benchmark::State& state, const StandInTray& tray, ProgramRun& run) {
    if (!tray.ok) {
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
    StandInTray& tray = standInTray();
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
    StandInTray& tray = standInTray();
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

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return runRegisteredBenchmarks(argc, argv);
}
