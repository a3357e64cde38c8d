#pragma once

#include "model/Store.h"
#include "platform/Defaults.h"
#include "render/Renderer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <functional>

#include <unistd.h>

// Points Mesa's shader cache at an empty folder for the life of the process, as
// at a first launch, so that program builds are measured cold; with
// --keep-shader-cache (taken out of the arguments) the user's cache serves, as
// at later launches. Make it before the Qt application.
class FreshShaderCache {
public:
    FreshShaderCache(int& argc, char** argv) {
        bool keep = false;
        int kept = 0;
        for (int i = 0; i < argc; ++i) {
            if (i > 0 && std::strcmp(argv[i], "--keep-shader-cache") == 0)
                keep = true;
            else
                argv[kept++] = argv[i];
        }
        argc = kept;
        if (!keep) qputenv("MESA_SHADER_CACHE_DIR", dir_.path().toLocal8Bit());
    }

private:
    QTemporaryDir dir_;
};

// Runs every registered benchmark; the Qt application is made by the caller.
inline int runRegisteredBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// utime + stime of this process in seconds.
inline double cpuSecondsOfThisProcess() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// Resident memory of this process in MiB.
inline double residentMiBOfThisProcess() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Runs the event loop for `seconds` of wall time, as the program's own.
inline void runFor(double seconds) {
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop for `seconds` and answers the CPU this process used
// meanwhile, in percent of one core.
inline double cpuPercentWhileRunningFor(double seconds) {
    const double before = cpuSecondsOfThisProcess();
    QElapsedTimer clock;
    clock.start();
    runFor(seconds);
    const double wall = double(clock.nsecsElapsed()) / 1e9;
    return (cpuSecondsOfThisProcess() - before) / wall * 100.0;
}

// Runs the event loop until `done` holds or `seconds` have passed.
inline bool runUntil(const std::function<bool()>& done, double seconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < seconds * 1000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return done();
}

// What the GPU benchmarks share: a store over throwaway settings, installed as
// the renderer's, and a check that an OpenGL 3.3 context can be made.
class RendererBenchSetup {
public:
    RendererBenchSetup() : defaults_(dir_.filePath(QStringLiteral("defaults.json"))), store_(defaults_) {
        Renderer::setStore(&store_);
    }
    ~RendererBenchSetup() { Renderer::setStore(nullptr); }
    RendererBenchSetup(const RendererBenchSetup&) = delete;
    RendererBenchSetup& operator=(const RendererBenchSetup&) = delete;

    // False, with a line on stderr, when there is no usable display.
    bool ready(const char* program) const {
        if (Renderer::contextAvailable())
            return true;
        std::fprintf(stderr, "%s needs an X server with OpenGL 3.3 (run under xvfb-run)\n", program);
        return false;
    }
    Store& store() { return store_; }

private:
    QTemporaryDir dir_;
    Defaults defaults_;
    Store store_;
};
