#include "render/programs/ProgramCompiler.h"

#include "render/ShaderSource.h"
#include "render/programs/WarmDraws.h"

#include <QElapsedTimer>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>
#include <QThread>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
using Functions = QOpenGLFunctions_3_3_Core;

// A shader's or program's info log on one line.
template <typename GetParameter, typename GetLog>
QString infoLog(Functions& f, GLuint id, GetParameter getParameter, GetLog getLog) {
    GLint length = 0;
    (f.*getParameter)(id, GL_INFO_LOG_LENGTH, &length);
    QByteArray log(qMax(length, 1), '\0');
    (f.*getLog)(id, length, nullptr, log.data());
    return QString::fromUtf8(log.constData()).trimmed().replace(QLatin1Char('\n'), QStringLiteral(" | "));
}

// Compiles one stage; 0 and `error` set when it does not compile.
GLuint compileStage(Functions& f, GLenum stage, const QString& folder, const QString& fileName,
                    const QString& defines, ShaderSource* sourceOut, QString& error) {
    ShaderSource source = ShaderSource::load(folder, fileName, defines);
    if (!source.error.isEmpty()) {
        error = QStringLiteral("shader %1: %2").arg(fileName, source.error);
        return 0;
    }
    const QByteArray text = source.text.toUtf8();
    const char* pointer = text.constData();
    const GLuint shader = f.glCreateShader(stage);
    f.glShaderSource(shader, 1, &pointer, nullptr);
    f.glCompileShader(shader);
    GLint ok = GL_FALSE;
    f.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        QString files;
        for (int i = 0; i < source.files.size(); ++i) files += QStringLiteral(" %1=%2").arg(i).arg(source.files[i]);
        error = QStringLiteral("shader %1 does not compile (files:%2): %3")
                    .arg(fileName, files,
                         infoLog(f, shader, &Functions::glGetShaderiv, &Functions::glGetShaderInfoLog));
        f.glDeleteShader(shader);
        return 0;
    }
    if (sourceOut) *sourceOut = std::move(source);
    return shader;
}

struct Linked {
    GLuint program = 0;
    GLint slot = -1;
    GLint field = -1;
    GLint photo = -1;
};

// vmain, the key's fragment shader and, when that reads the parameter block,
// the geometry stage that hands it on, linked into one program with its
// samplers on their units.
Linked link(Functions& f, const ProgramKey& key, const QString& folder, QString& error) {
    const QString fragmentFile = key.fragmentFile();
    const QString defines = key.defines();
    ShaderSource fragmentSource;
    std::vector<GLuint> shaders;
    auto release = [&] {
        for (GLuint shader : shaders) f.glDeleteShader(shader);
    };
    for (const auto& [stage, file] : {std::pair{GL_VERTEX_SHADER, QStringLiteral("vmain.vert")},
                                      std::pair{GL_FRAGMENT_SHADER, fragmentFile}}) {
        const bool fragment = stage == GL_FRAGMENT_SHADER;
        const GLuint shader = compileStage(f, stage, folder, file, fragment ? defines : QString(),
                                           fragment ? &fragmentSource : nullptr, error);
        if (!shader) return release(), Linked{};
        shaders.push_back(shader);
    }
    if (fragmentSource.files.contains(QStringLiteral("params.glsl"))) {
        const GLuint shader = compileStage(f, GL_GEOMETRY_SHADER, folder, QStringLiteral("params.geom"), defines, nullptr, error);
        if (!shader) return release(), Linked{};
        shaders.push_back(shader);
    }
    const GLuint program = f.glCreateProgram();
    for (GLuint shader : shaders) f.glAttachShader(program, shader);
    f.glLinkProgram(program);
    release();
    GLint ok = GL_FALSE;
    f.glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = QStringLiteral("program vmain+%1 does not link: %2")
                    .arg(fragmentFile, infoLog(f, program, &Functions::glGetProgramiv, &Functions::glGetProgramInfoLog));
        f.glDeleteProgram(program);
        return {};
    }
    const GLuint block = f.glGetUniformBlockIndex(program, "Params");
    if (block != GL_INVALID_INDEX) f.glUniformBlockBinding(program, block, 0);

    // Texture units of the samplers, by name; a probe shader may leave any out.
    f.glUseProgram(program);
    static const char* const samplers[] = {"fieldB", "glyphs", "fieldA", "photoB", "photoA"};
    for (int unit = 0; unit < 5; ++unit) {
        const GLint location = f.glGetUniformLocation(program, samplers[unit]);
        if (location >= 0) f.glUniform1i(location, unit);
    }
    const GLint photo = f.glGetUniformLocation(program, "photo");
    if (photo >= 0) f.glUniform1i(photo, 0);
    const GLint field = f.glGetUniformLocation(program, "field");
    if (field >= 0) f.glUniform1i(field, 0);
    f.glUseProgram(0);
    return {program, f.glGetUniformLocation(program, "slot"), field, photo};
}

}  // namespace

// One worker: a thread, its surface (made on the main thread) and, while it
// has work, its context with small targets like the renderer's.
// Background builds run under the scheduler's batch policy, which yields to
// interactive threads; urgent ones under the normal policy. (An idle-priority
// thread could starve while holding the driver lock that the main thread
// waits for.)
void useBatchPolicy(bool batch) {
#ifdef SCHED_BATCH
    sched_param parameters{};
    pthread_setschedparam(pthread_self(), batch ? SCHED_BATCH : SCHED_OTHER, &parameters);
#else
    Q_UNUSED(batch);
#endif
}

// The worker: a thread, its surface (made on the main thread) and, while it
// has work, its context with small targets like the renderer's.
class ProgramCompiler::Worker final : public QThread {
public:
    explicit Worker(ProgramCompiler& owner) : owner_(owner) {
        surface_ = std::make_unique<QOffscreenSurface>();
        surface_->setFormat(owner.shareWith_.format());
        surface_->create();
        setObjectName(QStringLiteral("tobrenvalt-shaders"));
    }
    ~Worker() override { wait(); }

protected:
    void run() override {
        Job job;
        for (;;) {
            const Next next = owner_.nextJob(context_ ? idleSeconds : -1, job);
            if (next == Next::stop) break;
            if (next == Next::idle) {
                releaseContext();
#ifdef __GLIBC__
                malloc_trim(0);  // what compiling took from this thread's heap goes back
#endif
                continue;
            }
            useBatchPolicy(job.priority == ProgramCompiler::Priority::background);
            owner_.finished(job, build(job));
        }
        releaseContext();
    }

private:
    Built build(const Job& job) {
        Built built;
        built.key = job.key;
        built.generation = job.generation;
        built.priority = job.priority;
        built.thread = QThread::currentThreadId();
        QElapsedTimer timer;
        timer.start();
        if (!context_ && !makeContext()) {
            built.error = QStringLiteral("no OpenGL context can be made for building shaders");
            return built;
        }
        Functions& f = *gl_;
        Linked linked;
        {
            const std::lock_guard lock(driverCodeLock());
            linked = link(f, job.key, job.folder, built.error);
        }
        if (!linked.program) return built;
        // Built once already in this run, its machine code is in Mesa's cache:
        // the build above came from there too.
        const bool again = owner_.builtBefore(job);
        if (!again) {
            const std::lock_guard lock(driverCodeLock());
            warm_->draw(linked.program, linked.slot, linked.photo, job.key, context_->defaultFramebufferObject());
        }
        if (leanCopies_ && !again) {
            // Built again, it comes from Mesa's shader cache without what the
            // first build kept of the compiler's work, and it has never been
            // drawn here, so this context holds nothing of it.
            QString error;
            const std::lock_guard lock(driverCodeLock());
            const Linked lean = link(f, job.key, job.folder, error);
            if (lean.program) {
                f.glDeleteProgram(linked.program);
                linked = lean;
            }
        }
        built.program = linked.program;
        built.slot = linked.slot;
        built.field = linked.field;
        built.photo = linked.photo;
        // Done here before it is handed over (this context may be gone by
        // the time the main thread looks), so the fence is signalled already.
        built.fence = f.glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        f.glFinish();
        built.milliseconds = double(timer.nsecsElapsed()) / 1e6;
        return built;
    }

    bool makeContext() {
        auto context = std::make_unique<QOpenGLContext>();
        context->setFormat(owner_.shareWith_.format());
        context->setShareContext(&owner_.shareWith_);
        if (!context->create() || !context->makeCurrent(surface_.get())) return false;
        gl_ = QOpenGLVersionFunctionsFactory::get<Functions>(context.get());
        if (!gl_ || !gl_->initializeOpenGLFunctions()) return false;
        context_ = std::move(context);
        Functions& f = *gl_;
        const char* renderer = reinterpret_cast<const char*>(f.glGetString(GL_RENDERER));
        leanCopies_ = renderer && QByteArray(renderer).contains("llvmpipe");
        warm_ = std::make_unique<WarmDraws>(f);
        return true;
    }

    void releaseContext() {
        if (!context_) return;
        warm_.reset();
        gl_->glFinish();
        context_->doneCurrent();
        context_.reset();
        gl_ = nullptr;
    }

    ProgramCompiler& owner_;
    std::unique_ptr<QOffscreenSurface> surface_;
    std::unique_ptr<QOpenGLContext> context_;
    Functions* gl_ = nullptr;
    bool leanCopies_ = false;
    std::unique_ptr<WarmDraws> warm_;
};

ProgramCompiler::ProgramCompiler(QOpenGLContext& shareWith, std::function<void()> arrived)
    : shareWith_(shareWith), arrived_(std::move(arrived)) {
    worker_ = std::make_unique<Worker>(*this);
    worker_->start();
}

ProgramCompiler::~ProgramCompiler() { stop(); }

void ProgramCompiler::request(const ProgramKey& key, Priority priority, const QString& folder, uint64_t generation) {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    auto matches = [&](const Job& job) { return job.key == key && job.generation == generation; };
    for (auto [it, end] = inHand_.equal_range(key); it != end; ++it)
        if (it->second.second == generation) return;  // being built
    if (std::any_of(urgent_.begin(), urgent_.end(), matches)) return;
    const auto queued = std::find_if(background_.begin(), background_.end(), matches);
    if (queued != background_.end()) {
        if (priority == Priority::background) return;
        background_.erase(queued);
    }
    (priority == Priority::urgent ? urgent_ : background_).push_back({key, priority, folder, generation});
    work_.notify_all();
}

ProgramCompiler::Next ProgramCompiler::nextJob(double timeoutSeconds, Job& job) {
    std::unique_lock lock(mutex_);
    auto ready = [&] { return stopping_ || !urgent_.empty() || !background_.empty(); };
    if (timeoutSeconds < 0)
        work_.wait(lock, ready);
    else if (!work_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), ready))
        return Next::idle;
    if (stopping_) return Next::stop;
    std::deque<Job>& queue = urgent_.empty() ? background_ : urgent_;  // urgent work first
    job = queue.front();
    queue.pop_front();
    inHand_.emplace(job.key, std::pair{job.priority, job.generation});
    return Next::job;
}

bool ProgramCompiler::builtBefore(const Job& job) {
    std::lock_guard lock(mutex_);
    return builtBefore_.count({job.key, job.generation}) > 0;
}

void ProgramCompiler::finished(const Job& job, Built built) {
    {
        std::lock_guard lock(mutex_);
        if (built.program) builtBefore_.insert({job.key, job.generation});
        for (auto [it, end] = inHand_.equal_range(job.key); it != end; ++it)
            if (it->second == std::pair{job.priority, job.generation}) {
                inHand_.erase(it);
                break;
            }
        done_.push_back(std::move(built));
    }
    built_.notify_all();
    if (arrived_) arrived_();
}

std::vector<ProgramCompiler::Built> ProgramCompiler::take() {
    std::lock_guard lock(mutex_);
    std::vector<Built> built;
    built.swap(done_);
    return built;
}

bool ProgramCompiler::waitForBuilt() {
    std::unique_lock lock(mutex_);
    built_.wait(lock, [&] { return !done_.empty() || stopping_; });
    return !done_.empty();
}

bool ProgramCompiler::busy() {
    std::lock_guard lock(mutex_);
    return !urgent_.empty() || !background_.empty() || !inHand_.empty();
}

void ProgramCompiler::clearQueued() {
    std::lock_guard lock(mutex_);
    urgent_.clear();
    background_.clear();
}

void ProgramCompiler::stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ && !worker_) return;
        stopping_ = true;
        urgent_.clear();
        background_.clear();
    }
    work_.notify_all();
    built_.notify_all();
    worker_.reset();  // joins its thread
}

DriverCodeLock& ProgramCompiler::driverCodeLock() {
    static DriverCodeLock lock;
    return lock;
}
