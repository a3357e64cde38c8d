/*
 * Creates one OpenGL 3.3 core context with the few GL objects that drawing shares, and hands it
 * out. get() runs makeDevice() once; require() and offscreen() build on get() and differ in which
 * surface they leave current. A failure to get a usable context undoes its steps and yields null,
 * while a failure to make the GL objects ends the process through fail(). The first call needs the
 * GUI application object, since Qt makes contexts and surfaces through it.
 */
#include "render/RenderDevice.h"

#include "render/GlyphAtlas.h"
#include "render/Renderer.h"
#include "render/programs/ProgramSet.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLVersionFunctionsFactory>
#include <QSurfaceFormat>

#include <cstdio>
#include <cstdlib>

namespace {
void fail(const QString& message) { RenderDevice::fail(message); }

QSurfaceFormat wantedFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(0);
    format.setStencilBufferSize(0);
    return format;
}

// Made once; stays null when the machine has no 3.3 core context.
RenderDevice* makeDevice() {
    auto* context = new QOpenGLContext;
    context->setFormat(wantedFormat());
    // create() may succeed with a lower version than asked for. Pairs compare major first, then
    // minor, so 4.1 passes and 3.2 is refused.
    if (!context->create() || context->format().version() < qMakePair(3, 3)) {
        delete context;
        return nullptr;
    }
    auto* surface = new QOffscreenSurface;
    // The surface takes the format the context really got, not the wanted one, because makeCurrent
    // needs the two to match.
    surface->setFormat(context->format());
    surface->create();
    if (!surface->isValid() || !context->makeCurrent(surface)) {
        delete surface;
        delete context;
        return nullptr;
    }
    auto* functions = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(context);
    if (!functions || !functions->initializeOpenGLFunctions()) {
        context->doneCurrent();
        delete surface;
        delete context;
        return nullptr;
    }

    auto* device = new RenderDevice;
    device->context = context;
    device->surface = surface;
    device->gl = functions;
    QOpenGLFunctions_3_3_Core& f = *functions;
    f.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &device->maxTextureSize);
    f.glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &device->maxRenderbufferSize);
    f.glGetIntegerv(GL_MAX_VIEWPORT_DIMS, device->maxViewport);
    // A core profile refuses to draw without a bound vertex array, even when no vertex attributes
    // are read.
    f.glGenVertexArrays(1, &device->vertexArray);

    f.glGenBuffers(1, &device->params);
    f.glBindBuffer(GL_UNIFORM_BUFFER, device->params);
    // 72 floats make 288 bytes, the 18 vec4s of the block; 70 floats alone would end inside the
    // last vec4.
    f.glBufferData(GL_UNIFORM_BUFFER, RenderDevice::paramsFloats * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
    f.glBindBufferBase(GL_UNIFORM_BUFFER, 0, device->params);

    // The placeholder: one zero texel, bound wherever a slot has nothing.
    const GLubyte zero[4] = {0, 0, 0, 0};
    f.glGenTextures(1, &device->placeholder);
    f.glBindTexture(GL_TEXTURE_2D, device->placeholder);
    f.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, zero);
    // The default minifying filter expects mipmaps and would leave this one-level texture
    // incomplete.
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    f.glBindTexture(GL_TEXTURE_2D, 0);
    if (f.glGetError() != GL_NO_ERROR) fail(QStringLiteral("the renderer's GL objects cannot be made"));
    device->ensureGlyphAtlas();
    // The program builders' contexts bind the placeholder and the atlas.
    f.glFinish();
    // get() is still initialising its static here and must not be re-entered, so these hooks may
    // run only after makeDevice() has returned.
    ProgramSet::Hooks hooks{[] { RenderDevice::require(); }, [] { RenderDevice::offscreen(); },
                            [](const QString& message) { RenderDevice::fail(message); }};
    device->programSet = std::make_unique<ProgramSet>(*context, f, std::move(hooks), Renderer::shaderFolder(),
                                                      RenderDevice::programLimit);
    // The builders' threads end with the application object.
    qAddPostRoutine([] {
        // A post routine is a plain function pointer and cannot capture, so it finds the device
        // again through get().
        if (RenderDevice* made = RenderDevice::get()) made->programSet->stop();
    });
    return device;
}

}  // namespace

// The static remembers a null result too, so a failed first attempt is not repeated.
RenderDevice* RenderDevice::get() {
    static RenderDevice* const device = makeDevice();
    return device;
}

RenderDevice& RenderDevice::require() {
    RenderDevice* device = get();
    if (!device) fail(QStringLiteral("no OpenGL 3.3 core context can be made on this display"));
    // A context that is already current keeps its surface, so calling this in the middle of a
    // window's frame does not redirect the drawing.
    if (QOpenGLContext::currentContext() != device->context && !device->context->makeCurrent(device->surface))
        fail(QStringLiteral("the OpenGL context cannot be made current"));
    return *device;
}

RenderDevice& RenderDevice::offscreen() {
    RenderDevice& device = require();
    // require() has made the context current by now, so surface() tells where it is current.
    if (device.context->surface() != device.surface && !device.context->makeCurrent(device.surface))
        fail(QStringLiteral("the OpenGL context cannot be made current"));
    return device;
}

ProgramSet& RenderDevice::programs() { return *programSet; }

void RenderDevice::fail(const QString& message) {
    std::fprintf(stderr, "tobrenvalt: %s\n", qPrintable(message));
    // _Exit does not flush stdio buffers, so anything printed earlier would be lost without these
    // calls.
    std::fflush(stdout);
    std::fflush(stderr);
    // No static teardown: the program builders' threads may be inside the
    // driver, which exit handlers would take down under them.
    std::_Exit(EXIT_FAILURE);
}

// Works through the gl member instead of require(), because makeDevice() calls it while get() is
// still initialising. The context must already be current.
void RenderDevice::ensureGlyphAtlas() {
    if (glyphAtlas) return;
    const QImage atlas = GlyphAtlas::build();
    QOpenGLFunctions_3_3_Core& f = *gl;
    f.glGenTextures(1, &glyphAtlas);
    f.glBindTexture(GL_TEXTURE_2D, glyphAtlas);
    f.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Row length counts pixels, which at one byte each equals bytesPerLine, so padding at the end
    // of an image row is skipped.
    f.glPixelStorei(GL_UNPACK_ROW_LENGTH, int(atlas.bytesPerLine()));
    f.glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width(), atlas.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                   atlas.constBits());
    // Back to GL's defaults: the photo upload sets the alignment but not the row length, and would
    // read its rows at the wrong stride.
    f.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    f.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    f.glBindTexture(GL_TEXTURE_2D, 0);
    if (f.glGetError() != GL_NO_ERROR) fail(QStringLiteral("the glyph atlas cannot be made"));
}
