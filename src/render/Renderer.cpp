/*
 * Prepares what a frame needs before it is drawn: cell sizes, uniforms, photo textures, field
 * targets and shader programs. The caches and clocks sit in one Shared object used by all
 * renderers without locking. The warm functions turn looks into program keys through cellSize()
 * and pass them to the device's ProgramSet, so a request helps a later draw when size and
 * reference width agree. Uniforms are evicted by age, photos by last use, field targets all
 * together. Textures are handed out as shared pointers, so an evicted one lives until its last
 * holder lets go.
 */
#include "render/Renderer.h"

#include "model/Store.h"
#include "platform/Clock.h"
#include "platform/Screens.h"
#include "render/FramePlan.h"
#include "render/PhotoLoader.h"
#include "render/RenderDevice.h"
#include "render/programs/ProgramSet.h"

#include <QOpenGLContext>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <set>

namespace {
// Shared caches and clocks of every renderer, made on first use and kept for
// the life of the process.
struct Shared {
    // Not owned; null makes Renderer::store() fall back to Store::shared().
    Store* store = nullptr;
    QString shaderFolder = QStringLiteral(":/shaders");
    std::array<double, 3> phases{0, 0, 0};
    // Meaningful once lastTimesSet is true; lastTimes() fills it on demand.
    std::array<double, 3> lastTimes{0, 0, 0};
    bool lastTimesSet = false;
    std::function<EdgePanelState()> edgePanelState = [] { return EdgePanelState{}; };
    std::deque<std::pair<Look, std::array<float, Look::uniformCount>>> uniformCache;  // oldest first
    std::deque<std::pair<QString, std::shared_ptr<GpuTexture>>> photoCache;           // least recent first
    // A path that failed stays here until resetSharedState(), so a bad file is not decoded again
    // at each request.
    QSet<QString> failedPhotoPaths;
    std::map<QString, std::shared_ptr<FieldTarget>> fieldTargets;
    // The map sorts by key and loses this order, so both containers must be changed together.
    std::vector<QString> fieldTargetOrder;  // insertion order, for inspection
};

Shared& shared() {
    static Shared* const state = new Shared;  // never destroyed: GL objects outlive static teardown
    return *state;
}

// GL objects are deleted only while the renderer's context is current; at
// process exit they simply go with the context.
bool contextIsCurrent() {
    // Asks get() and not require(), which would switch contexts or end the process from inside a
    // destructor.
    RenderDevice* device = RenderDevice::get();
    return device && QOpenGLContext::currentContext() == device->context;
}

float roundHalfAway(float x) { return std::round(x); }

ProgramCompiler::Priority priorityOf(Renderer::WarmPriority priority) {
    return priority == Renderer::WarmPriority::soon ? ProgramCompiler::Priority::urgent
                                                    : ProgramCompiler::Priority::background;
}

// The live renderers, for warmForLiveViews.
std::set<Renderer*>& liveRenderers() {
    static std::set<Renderer*> renderers;
    return renderers;
}

std::vector<QSize> screenSizes() {
    std::vector<QSize> sizes;
    for (const ScreenInfo& screen : Screens::list()) sizes.push_back(screen.pixelSize());
    if (sizes.empty()) sizes.push_back(QSize(3024, 1964));
    return sizes;
}
}  // namespace

GpuTexture::~GpuTexture() {
    if (id && contextIsCurrent()) gl().glDeleteTextures(1, &id);
}

FieldTarget::~FieldTarget() {
    if (!contextIsCurrent()) return;
    if (framebuffer) gl().glDeleteFramebuffers(1, &framebuffer);
    if (texture) gl().glDeleteTextures(1, &texture);
}

std::optional<Renderer::Source> Renderer::sourceFromRaw(int64_t raw) {
    // The range is checked on the full 64 bits before the cast, so 4294967296 is refused and not
    // cut down to 0. A new source needs this bound and the three-element clock arrays extended.
    if (raw < 0 || raw > 2) return std::nullopt;
    return Source(raw);
}

// The set holds raw pointers that warmForLiveViews() dereferences, so the destructor has to take
// this one out again.
Renderer::Renderer(Source source) : source_(source) { liveRenderers().insert(this); }

Renderer::~Renderer() {
    liveRenderers().erase(this);
    if (timerQueries_[0] && contextIsCurrent()) gl().glDeleteQueries(2, timerQueries_);
}

Store& Renderer::store() { return shared().store ? *shared().store : Store::shared(); }
void Renderer::setStore(Store* store) { shared().store = store; }

QString Renderer::shaderFolder() { return shared().shaderFolder; }

void Renderer::setShaderFolder(const QString& folder) {
    // Stored before get(), because a device made by that very call reads the folder through
    // shaderFolder(). Without a context the folder is just recorded.
    shared().shaderFolder = folder;
    if (RenderDevice* device = RenderDevice::get()) {
        RenderDevice::require();
        device->programs().drop(folder);
    }
}


// The cell size takes part in choosing the programs, so size and reference width must be those the
// look will be drawn with. The keys of all looks go out in a single request.
void Renderer::warm(const std::vector<Look>& looks, QSize size, float referenceWidth, WarmPriority priority) {
    std::vector<ProgramKey> keys;
    for (const Look& look : looks)
        for (const ProgramKey& key : programsOf(look, cellSize(look, size.width(), size.height(), referenceWidth)))
            addProgram(keys, key);
    RenderDevice::require().programs().request(keys, priorityOf(priority));
}

void Renderer::warm(const std::vector<Look>& looks, WarmPriority priority) {
    for (const QSize& size : screenSizes()) warm(looks, size, FramePacing::desktopReferenceWidth, priority);
}

// Derives its keys just as warm() does, so equal arguments ask about the same programs.
bool Renderer::isWarm(const Look& look, QSize size, float referenceWidth) {
    return RenderDevice::require().programs().drawable(
        programsOf(look, cellSize(look, size.width(), size.height(), referenceWidth)));
}

void Renderer::warmEverything() {
    RenderDevice::require().programs().request(likelyPrograms(), ProgramCompiler::Priority::background);
}

void Renderer::warmForLiveViews(const Look& look) {
    warm({look});  // the desktop windows and the still pictures
    for (const Renderer* renderer : liveRenderers())
        if (!renderer->lastDrawable_.isEmpty())
            warm({look}, renderer->lastDrawable_, renderer->lastReferenceWidth_);
}

bool Renderer::contextAvailable() { return RenderDevice::get() != nullptr; }
void Renderer::makeCurrent() { RenderDevice::offscreen(); }
QOpenGLContext& Renderer::context() { return *RenderDevice::require().context; }

std::array<double, 3>& Renderer::phases() { return shared().phases; }

std::array<double, 3>& Renderer::lastTimes() {
    Shared& state = shared();
    if (!state.lastTimesSet) {
        // Starting from now keeps a source's first advance from measuring the whole time since the
        // media clock's zero.
        state.lastTimes.fill(Clock::shared().mediaNow());
        state.lastTimesSet = true;
    }
    return state.lastTimes;
}

std::function<EdgePanelState()>& Renderer::edgePanelState() { return shared().edgePanelState; }

float Renderer::cellSize(const Look& look, double width, double height, float referenceWidth) {
    // Smooth cells ignore size and reference width. The comparison relies on the order of the
    // Pattern values, so moving one across weave changes its cell size.
    if (look.dither == Dither::smooth) return int(look.pattern) <= int(Pattern::weave) ? 1.0f : 2.0f;
    // Written as a negation so that NaN also ends up with the standard width.
    if (!(referenceWidth > 0)) referenceWidth = 1512;  // a reference width of zero or less means the standard one
    const float larger = float(std::max(width, height));
    // Pixel 4 on a 3024 by 1964 drawable at width 1512 gives 4 * 3024 / 1512 = 8. In a 176 by 108
    // thumbnail at 520, pixel 1 gives 0.34, which rounds to 0 and is raised to 1.
    float cell = std::max(1.0f, roundHalfAway(look.pixel * larger / referenceWidth));
    if (look.dither == Dither::ascii) {
        // Glyphs get larger cells with a lower bound. The 8 above becomes 12.8, rounded to 13, but
        // the bound 3024 * 9 / 1512 = 18 wins; pixel 8 gives 16, then 26, and stays above it.
        cell = roundHalfAway(cell * 1.6f);
        cell = std::max(cell, roundHalfAway(larger * 9 / referenceWidth));
    }
    return cell;
}

// A hit does not move its entry, so the oldest look goes first even when it is in use. The array
// is returned by value and is unaffected by eviction.
std::array<float, Look::uniformCount> Renderer::cachedUniforms(const Look& look) {
    auto& cache = shared().uniformCache;
    for (const auto& [cached, floats] : cache)
        if (cached == look) return floats;
    const auto floats = look.uniforms();
    // Measured before the append: with six entries the cache grows to seven for a moment and drops
    // back to six.
    const bool full = cache.size() >= uniformCacheLimit;
    cache.emplace_back(look, floats);
    if (full) cache.pop_front();
    return floats;
}

// Returns null for no path, a path that failed before, an image that cannot be loaded or a texture
// that GL refuses.
std::shared_ptr<GpuTexture> Renderer::photoTexture(const std::optional<QString>& path) {
    if (!path) return nullptr;
    Shared& state = shared();
    if (state.failedPhotoPaths.contains(*path)) return nullptr;
    auto& cache = state.photoCache;
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (it->first != *path) continue;
        // Copied first, since erase destroys the entry and invalidates the iterator. Appending it
        // again marks it as most recently used.
        auto entry = *it;
        cache.erase(it);
        cache.push_back(entry);
        return entry.second;
    }

    RenderDevice& device = RenderDevice::require();
    // If the largest screen side is 3840 and the texture limit 16384, photos are held to 3840; a
    // side of 1366 is raised to 2048. The context's limit has the last word.
    const int maxSide = std::min(std::max(2048, Screens::largestPixelSide(3024)), int(device.maxTextureSize));
    const QImage image = PhotoLoader::load(*path, maxSide);
    if (image.isNull()) {
        state.failedPhotoPaths.insert(*path);
        return nullptr;
    }
    QOpenGLFunctions_3_3_Core& f = *device.gl;
    auto texture = std::make_shared<GpuTexture>();
    texture->width = image.width();
    texture->height = image.height();
    // Clears errors left by earlier calls, so the check after the upload judges this texture
    // alone.
    while (f.glGetError() != GL_NO_ERROR) {}
    f.glGenTextures(1, &texture->id);
    f.glBindTexture(GL_TEXTURE_2D, texture->id);
    // RGBA rows are multiples of four bytes, so this alignment matches the image's rows without
    // padding.
    f.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    f.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   image.constBits());
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    f.glBindTexture(GL_TEXTURE_2D, 0);
    if (f.glGetError() != GL_NO_ERROR) {
        state.failedPhotoPaths.insert(*path);
        // Dropping the local pointer deletes the half-made texture while the context is still
        // current.
        return nullptr;
    }
    const bool full = cache.size() >= photoCacheLimit;
    cache.emplace_back(*path, texture);
    if (full) cache.pop_front();
    return texture;
}

std::shared_ptr<FieldTarget> Renderer::fieldTexture(int width, int height, int slot) {
    Shared& state = shared();
    // For example "378x246/1"; the slot keeps targets of equal size apart.
    const QString key = QStringLiteral("%1x%2/%3").arg(width).arg(height).arg(slot);
    if (auto it = state.fieldTargets.find(key); it != state.fieldTargets.end()) return it->second;
    // At twelve targets the whole cache is emptied, including targets handed out moments ago.
    // Callers must hold the returned pointer for as long as they draw with it.
    if (state.fieldTargets.size() >= fieldTargetLimit) {
        state.fieldTargets.clear();
        state.fieldTargetOrder.clear();
    }
    RenderDevice& device = RenderDevice::require();
    if (width < 1 || height < 1 || width > device.maxTextureSize || height > device.maxTextureSize) return nullptr;

    QOpenGLFunctions_3_3_Core& f = *device.gl;
    auto target = std::make_shared<FieldTarget>();
    target->width = width;
    target->height = height;
    while (f.glGetError() != GL_NO_ERROR) {}
    f.glGenTextures(1, &target->texture);
    f.glBindTexture(GL_TEXTURE_2D, target->texture);
    // Allocates storage without data, so the texels are undefined until a pass has written them.
    f.glTexImage2D(GL_TEXTURE_2D, 0, GL_R16F, width, height, 0, GL_RED, GL_HALF_FLOAT, nullptr);
    // Linear filtering serves the smooth dither; texelFetch ignores it.
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    f.glBindTexture(GL_TEXTURE_2D, 0);
    f.glGenFramebuffers(1, &target->framebuffer);
    f.glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    f.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->texture, 0);
    const bool complete = f.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Leaves framebuffer 0 bound, so a caller must bind its own target after this call.
    f.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Unlike a failed photo, this failure is not remembered, and the next request tries again.
    if (f.glGetError() != GL_NO_ERROR || !complete) return nullptr;
    state.fieldTargets.emplace(key, target);
    state.fieldTargetOrder.push_back(key);
    return target;
}

std::vector<Look> Renderer::uniformCacheLooks() {
    std::vector<Look> looks;
    for (const auto& entry : shared().uniformCache) looks.push_back(entry.first);
    return looks;
}

std::vector<QString> Renderer::photoCachePaths() {
    std::vector<QString> paths;
    for (const auto& entry : shared().photoCache) paths.push_back(entry.first);
    return paths;
}

std::vector<QString> Renderer::fieldTargetKeys() { return shared().fieldTargetOrder; }

bool Renderer::photoFailed(const QString& path) { return shared().failedPhotoPaths.contains(path); }

void Renderer::resetSharedState() {
    Shared& state = shared();
    // The textures freed below delete their GL objects only while the context is current. The
    // store and the shader folder are left as they were set.
    if (RenderDevice::get()) RenderDevice::require();
    state.phases.fill(0);
    // Clearing the flag is enough: the next lastTimes() call refills all three times.
    state.lastTimesSet = false;
    state.uniformCache.clear();
    state.photoCache.clear();
    state.failedPhotoPaths.clear();
    state.fieldTargets.clear();
    state.fieldTargetOrder.clear();
    state.edgePanelState = [] { return EdgePanelState{}; };
}
