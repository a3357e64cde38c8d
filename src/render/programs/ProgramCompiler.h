#pragma once

#include "render/programs/DriverCodeLock.h"
#include "render/programs/ProgramKey.h"
#include "render/programs/WarmDraws.h"

#include <QString>
#include <qopengl.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

class QOpenGLContext;
class QOffscreenSurface;

// Builds shader programs on a worker thread with a GL context of its own that
// shares objects with the renderer's context, so that no compile runs on the
// main thread. Software GL (llvmpipe) turns a program into machine code at
// its first draw, per context and per target format; so the worker draws
// every program it builds once into targets of the formats the renderer uses,
// and Mesa's shader cache then gives the renderer's context that code without
// compiling it again.
//
// Urgent requests (a frame or a render waits for them) go before background
// ones, which run under the batch scheduling policy. The worker makes its
// context when work comes and lets it go after a short idle spell, which also
// frees what it compiled for its own draws.
class ProgramCompiler {
public:
    enum class Priority { urgent, background };

    // A program ready for the renderer's context, or why it could not be built.
    struct Built {
        ProgramKey key;
        uint64_t generation = 0;
        GLuint program = 0;
        GLint slot = -1;   // the look slot uniform
        GLint field = -1;  // the main pass's field sampler
        GLint photo = -1;  // the photo sampler (field and direct programs)
        GLsync fence = nullptr;  // signalled; seen by a context before its first use
        QString error;           // why it did not build (then program is 0)
        Priority priority = Priority::urgent;
        Qt::HANDLE thread = nullptr;  // the thread that built it
        double milliseconds = 0;      // build and warm-up time on that thread
    };

    // Main thread: the worker's surface is made here, its context on demand.
    // `arrived` is called on the worker thread after each build.
    ProgramCompiler(QOpenGLContext& shareWith, std::function<void()> arrived);
    ~ProgramCompiler();
    ProgramCompiler(const ProgramCompiler&) = delete;
    ProgramCompiler& operator=(const ProgramCompiler&) = delete;

    // Queues a build of `key` from the shaders in `folder`. A request already
    // queued or being built is not repeated; an urgent request moves queued
    // background work ahead.
    void request(const ProgramKey& key, Priority priority, const QString& folder, uint64_t generation);
    // The programs built since the last call, in the order they were built.
    std::vector<Built> take();
    // Blocks until a build has finished that take() has not returned yet;
    // false once the workers have stopped.
    bool waitForBuilt();
    // Whether requests are queued or builds in hand.
    bool busy();
    // Forgets queued requests (the shaders changed); builds in hand finish.
    void clearQueued();
    // Finishes the builds in hand and ends the workers; later requests are
    // dropped.
    void stop();

    // Seconds the worker keeps its context without work.
    static constexpr double idleSeconds = 0.1;

    // Held while building or drawing a program for the first time in any
    // context (see DriverCodeLock).
    static DriverCodeLock& driverCodeLock();

private:
    struct Job {
        ProgramKey key;
        Priority priority;
        QString folder;
        uint64_t generation;
    };
    class Worker;
    friend class Worker;

    enum class Next { job, idle, stop };
    // Waits for work, urgent first; `idle` after `timeoutSeconds` without any
    // (below zero: no time limit).
    Next nextJob(double timeoutSeconds, Job& job);
    void finished(const Job& job, Built built);
    // Whether this program was built once before for the same shaders.
    bool builtBefore(const Job& job);

    QOpenGLContext& shareWith_;
    std::function<void()> arrived_;
    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable built_;
    std::deque<Job> urgent_;
    std::deque<Job> background_;
    // Builds in hand, by key, with the generation they are for.
    std::multimap<ProgramKey, std::pair<Priority, uint64_t>> inHand_;
    std::vector<Built> done_;
    std::set<std::pair<ProgramKey, uint64_t>> builtBefore_;
    bool stopping_ = false;
    std::unique_ptr<Worker> worker_;
};
