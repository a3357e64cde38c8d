#include "render/programs/ProgramSet.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QTimer>

#include <algorithm>

// Each build and warm-up draw with its time (QT_LOGGING_RULES="tobrenvalt.programs.debug=true").
Q_LOGGING_CATEGORY(lcPrograms, "tobrenvalt.programs", QtWarningMsg)

ProgramSet::ProgramSet(QOpenGLContext& context, QOpenGLFunctions_3_3_Core& gl, Hooks hooks, const QString& folder,
                       int limit)
    : context_(context),
      gl_(gl),
      hooks_(std::move(hooks)),
      limit_(limit),
      folder_(folder),
      mainThread_(std::make_unique<QObject>()) {
    // The workers end (stop) before the set goes, so the notice always finds it.
    compiler_ = std::make_unique<ProgramCompiler>(context, [this] {
        // On a worker thread: take the build in on the main thread's next turn.
        QMetaObject::invokeMethod(
            mainThread_.get(),
            [this] {
                hooks_.makeCurrent();
                collect();
            },
            Qt::QueuedConnection);
    });
}

ProgramSet::~ProgramSet() { stop(); }

const ProgramSet::Program* ProgramSet::find(const ProgramKey& key) {
    collect();
    const auto it = live_.find(key);
    if (it == live_.end()) return nullptr;
    it->second.lastUse = ++clock_;
    return &it->second.program;
}

bool ProgramSet::ready(const std::vector<ProgramKey>& keys) {
    bool all = true;
    for (const ProgramKey& key : keys) all = find(key) && all;
    return all;
}

bool ProgramSet::drawable(const std::vector<ProgramKey>& keys) {
    bool all = true;
    for (const ProgramKey& key : keys) {
        if (!find(key)) {
            all = false;
        } else if (!live_.at(key).drawnHere) {
            all = false;
            // Wanted now: drawn here before the background's programs.
            toWarmHere_.erase(std::remove(toWarmHere_.begin(), toWarmHere_.end(), key), toWarmHere_.end());
            toWarmHere_.insert(toWarmHere_.begin(), key);
            scheduleWarmHere();
        }
    }
    return all;
}

void ProgramSet::drawHereNow(const std::vector<ProgramKey>& keys) {
    waitFor(keys);
    const Pin pin(*this, keys);
    QSurface* const surface = context_.surface();  // put back afterwards
    bool moved = false;
    for (const ProgramKey& key : keys) {
        Entry& entry = live_.at(key);
        if (entry.drawnHere) continue;
        const DriverCodeLockFirst lock(ProgramCompiler::driverCodeLock());
        drawHere(key, entry);
        moved = true;
    }
    if (moved && surface && context_.surface() != surface) context_.makeCurrent(surface);
}

void ProgramSet::request(const std::vector<ProgramKey>& keys, ProgramCompiler::Priority priority) {
    collect();
    for (const ProgramKey& key : keys)
        if (!live_.count(key)) compiler_->request(key, priority, folder_, generation_);
}

void ProgramSet::waitFor(const std::vector<ProgramKey>& keys) {
    if (ready(keys)) return;
    const Pin pin(*this, keys);
    for (;;) {
        request(keys, ProgramCompiler::Priority::urgent);
        if (ready(keys)) return;
        if (!compiler_->waitForBuilt()) hooks_.fail(QStringLiteral("the shader workers have stopped"));
    }
}

ProgramSet::Pin::Pin(ProgramSet& set, std::vector<ProgramKey> keys) : set_(set), keys_(std::move(keys)) {
    set_.pin(keys_, 1);
}

ProgramSet::Pin::~Pin() {
    set_.pin(keys_, -1);
    set_.trimWhenIdle();
}

void ProgramSet::trimWhenIdle() {
    if (int(live_.size()) <= limit_) return;
    // A batch that held more than the bound keeps its programs while the next
    // batches may want them again; the next program built, or a spell without
    // batches, brings the set back to its bound.
    if (!trimTimer_) {
        trimTimer_ = new QTimer(mainThread_.get());
        trimTimer_->setSingleShot(true);
        QObject::connect(trimTimer_, &QTimer::timeout, mainThread_.get(), [this] {
            hooks_.makeCurrent();
            trim();
        });
    }
    trimTimer_->start(int(trimDelaySeconds * 1000));
}

void ProgramSet::pin(const std::vector<ProgramKey>& keys, int by) {
    for (const ProgramKey& key : keys) {
        int& count = pins_[key];
        count += by;
        if (count <= 0) pins_.erase(key);
    }
}

void ProgramSet::collect() {
    std::vector<ProgramCompiler::Built> built = compiler_->take();
    if (built.empty()) return;
    for (ProgramCompiler::Built& program : built) {
        if (!program.error.isEmpty()) hooks_.fail(program.error);
        qCDebug(lcPrograms) << "built" << program.key.name() << "in" << qRound(program.milliseconds) << "ms"
                            << (program.priority == ProgramCompiler::Priority::urgent ? "(urgent)" : "(background)");
        // The shared sync object says the worker's commands are done (it
        // waited for them before handing the program over); the program is
        // used here only after this context has seen it signalled.
        if (program.fence) {
            gl_.glClientWaitSync(program.fence, 0, GLuint64(1'000'000'000));
            gl_.glDeleteSync(program.fence);
        }
        if (program.generation != generation_ || live_.count(program.key)) {
            gl_.glDeleteProgram(program.program);  // for older shaders, or built twice
            continue;
        }
        // A program warmed in the background stays only while there is room,
        // and is drawn here once something asks for it.
        const bool urgent = program.priority == ProgramCompiler::Priority::urgent;
        live_[program.key] = {{program.program, program.slot, program.field, program.photo}, urgent ? ++clock_ : 0,
                              program.thread};
        if (urgent) toWarmHere_.push_back(program.key);
    }
    trim();
    scheduleWarmHere();
}

void ProgramSet::scheduleWarmHere() {
    if (warmScheduled_ || toWarmHere_.empty()) return;
    warmScheduled_ = true;
    QTimer::singleShot(0, mainThread_.get(), [this] {
        warmScheduled_ = false;
        warmNextHere();
    });
}

void ProgramSet::warmNextHere() {
    while (!toWarmHere_.empty()) {
        const ProgramKey key = toWarmHere_.front();
        const auto it = live_.find(key);
        if (it == live_.end() || it->second.drawnHere) {
            toWarmHere_.erase(toWarmHere_.begin());  // gone, or drawn already
            continue;
        }
        // Never wait at an idle moment: the worker may be compiling.
        std::unique_lock lock(ProgramCompiler::driverCodeLock(), std::try_to_lock);
        if (!lock) {
            QTimer::singleShot(5, mainThread_.get(), [this] { scheduleWarmHere(); });
            return;
        }
        drawHere(key, it->second);
        toWarmHere_.erase(toWarmHere_.begin());
        break;
    }
    scheduleWarmHere();
}

void ProgramSet::drawHere(const ProgramKey& key, Entry& entry) {
    hooks_.makeCurrentOffscreen();
    if (!warmHere_) warmHere_ = std::make_unique<WarmDraws>(gl_);
    Program& program = entry.program;
    QElapsedTimer drawn;
    drawn.start();
    warmHere_->draw(program.id, program.slot, program.photo, key, context_.defaultFramebufferObject());
    qCDebug(lcPrograms) << "drew" << key.name() << "here in" << drawn.elapsed() << "ms";
    entry.drawnHere = true;
    // What the warm-up draws left the program's uniforms at.
    program.slotValue = 1;
    program.photoValue = key.kind == ProgramKey::Kind::field ? 0 : 3;
}

void ProgramSet::trim() {
    while (int(live_.size()) > limit_) {
        auto victim = live_.end();
        for (auto it = live_.begin(); it != live_.end(); ++it)
            if (!pins_.count(it->first) && (victim == live_.end() || it->second.lastUse < victim->second.lastUse))
                victim = it;
        if (victim == live_.end()) return;  // everything is in use
        gl_.glDeleteProgram(victim->second.program.id);
        live_.erase(victim);
    }
}

void ProgramSet::drop(const QString& folder) {
    collect();
    for (auto& [key, entry] : live_) gl_.glDeleteProgram(entry.program.id);
    live_.clear();
    compiler_->clearQueued();
    folder_ = folder;
    ++generation_;
}

void ProgramSet::stop() { compiler_->stop(); }

void ProgramSet::setLimit(int limit) {
    limit_ = std::max(1, limit);
    trim();
}

std::vector<ProgramKey> ProgramSet::keys() const {
    std::vector<std::pair<uint64_t, ProgramKey>> order;
    for (const auto& [key, entry] : live_) order.emplace_back(entry.lastUse, key);
    std::sort(order.begin(), order.end());
    std::vector<ProgramKey> keys;
    for (const auto& item : order) keys.push_back(item.second);
    return keys;
}

Qt::HANDLE ProgramSet::builtOn(const ProgramKey& key) const {
    const auto it = live_.find(key);
    return it == live_.end() ? nullptr : it->second.builtOn;
}
