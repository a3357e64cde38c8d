#pragma once

#include "render/programs/ProgramCompiler.h"
#include "render/programs/ProgramKey.h"
#include "render/programs/WarmDraws.h"

#include <QObject>
#include <QString>
#include <qopengl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class QOpenGLContext;
class QTimer;
class QOpenGLFunctions_3_3_Core;

// The renderer's shader programs: at most `limit` alive, the least recently
// used deleted first. Programs are built by the compiler's workers and join
// the set once built; asking for one never compiles on the calling thread.
// Main thread only, with the renderer's context current.
class ProgramSet {
public:
    struct Program {
        GLuint id = 0;
        GLint slot = -1;   // the look slot uniform
        GLint field = -1;  // the main pass's field sampler
        GLint photo = -1;  // the photo sampler (field and direct programs)
        // The values last given to the three (-1: none yet): setting a
        // sampler's unit makes the driver look at all texture state again.
        mutable int slotValue = -1;
        mutable int fieldValue = -1;
        mutable int photoValue = -1;
    };

    // `makeCurrent` puts the renderer's context back on this thread before
    // programs are taken in or deleted, `makeCurrentOffscreen` on its
    // offscreen surface (of a window's format) for the warm-up draws; `fail`
    // reports a program that does not build and ends the program.
    struct Hooks {
        std::function<void()> makeCurrent;
        std::function<void()> makeCurrentOffscreen;
        std::function<void(const QString&)> fail;
    };
    ProgramSet(QOpenGLContext& context, QOpenGLFunctions_3_3_Core& gl, Hooks hooks, const QString& folder, int limit);
    ~ProgramSet();
    ProgramSet(const ProgramSet&) = delete;
    ProgramSet& operator=(const ProgramSet&) = delete;

    // The built program of a key, counted as used now; none while it is not
    // built.
    const Program* find(const ProgramKey& key);
    // Whether every one of the keys is built (each counted as used).
    bool ready(const std::vector<ProgramKey>& keys);
    // Whether every one of the keys is built and has been drawn once on the
    // renderer's context (at an idle moment), so that a frame drawing them
    // loads no machine code: what a live view waits for.
    bool drawable(const std::vector<ProgramKey>& keys);
    // Asks the workers for the keys that are not built yet.
    void request(const std::vector<ProgramKey>& keys, ProgramCompiler::Priority priority);
    // Asks for the keys and blocks until all are built (offscreen renders,
    // which must return pictures).
    void waitFor(const std::vector<ProgramKey>& keys);
    // Waits for the keys and draws those not drawn here yet at once: a render
    // that cannot wait for an idle moment (offscreen pictures) then loads no
    // machine code while the worker may be making some.
    void drawHereNow(const std::vector<ProgramKey>& keys);

    // Keeps programs alive (or, for those not built yet, once built) while a
    // frame or a batch uses them; the set may then hold more than its limit
    // until the next program joins or trimDelaySeconds after the pin goes.
    class Pin {
    public:
        Pin(ProgramSet& set, std::vector<ProgramKey> keys);
        ~Pin();
        Pin(const Pin&) = delete;
        Pin& operator=(const Pin&) = delete;

    private:
        ProgramSet& set_;
        std::vector<ProgramKey> keys_;
    };

    // Deletes every program and forgets builds in hand (the shaders changed).
    void drop(const QString& folder);
    // Ends the workers (at exit).
    void stop();

    static constexpr double trimDelaySeconds = 30;

    int limit() const { return limit_; }
    void setLimit(int limit);
    // Alive programs, least recently used first.
    std::vector<ProgramKey> keys() const;
    int size() const { return int(live_.size()); }
    // Whether the builders have work queued or in hand.
    bool building() const { return compiler_->busy(); }
    // The thread a live program was built on; none when it is not alive.
    Qt::HANDLE builtOn(const ProgramKey& key) const;

private:
    struct Entry {
        Program program;
        uint64_t lastUse = 0;
        Qt::HANDLE builtOn = nullptr;
        bool drawnHere = false;  // warm-up draws made on the renderer's context
    };
    // Takes in what the workers built since the last call.
    void collect();
    // Draws a program taken in and not yet drawn here into small targets of
    // every kind at the main thread's next idle moment, one program a turn,
    // so that the renderer's context has its machine code before a frame or
    // a batch needs it (the programs a frame waits for first).
    void warmNextHere();
    // Draws a live program into the warm-up targets on the renderer's
    // context (the caller holds the driver-code lock).
    void drawHere(const ProgramKey& key, Entry& entry);
    void scheduleWarmHere();
    void trim();
    void trimWhenIdle();
    void pin(const std::vector<ProgramKey>& keys, int by);

    QOpenGLContext& context_;
    QOpenGLFunctions_3_3_Core& gl_;
    Hooks hooks_;
    std::unique_ptr<WarmDraws> warmHere_;
    std::vector<ProgramKey> toWarmHere_;
    bool warmScheduled_ = false;
    QTimer* trimTimer_ = nullptr;  // owned by mainThread_
    std::map<ProgramKey, Entry> live_;
    std::map<ProgramKey, int> pins_;
    int limit_;
    uint64_t clock_ = 0;
    uint64_t generation_ = 0;
    QString folder_;
    std::unique_ptr<QObject> mainThread_;  // receives the workers' notices
    std::unique_ptr<ProgramCompiler> compiler_;
};
