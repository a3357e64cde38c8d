#include "render/RenderDevice.h"

#include "render/GlyphAtlas.h"
#include "render/Renderer.h"
#include "render/ShaderSource.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLVersionFunctionsFactory>
#include <QSurfaceFormat>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
[[noreturn]] void fail(const QString& message) {
    std::fprintf(stderr, "tobrenvalt: %s\n", qPrintable(message));
    std::exit(EXIT_FAILURE);
}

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
    if (!context->create() || context->format().version() < qMakePair(3, 3)) {
        delete context;
        return nullptr;
    }
    auto* surface = new QOffscreenSurface;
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
    f.glGenVertexArrays(1, &device->vertexArray);

    f.glGenBuffers(1, &device->params);
    f.glBindBuffer(GL_UNIFORM_BUFFER, device->params);
    f.glBufferData(GL_UNIFORM_BUFFER, RenderDevice::paramsFloats * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
    f.glBindBufferBase(GL_UNIFORM_BUFFER, 0, device->params);

    // The placeholder: one zero texel, bound wherever a slot has nothing.
    const GLubyte zero[4] = {0, 0, 0, 0};
    f.glGenTextures(1, &device->placeholder);
    f.glBindTexture(GL_TEXTURE_2D, device->placeholder);
    f.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, zero);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    f.glBindTexture(GL_TEXTURE_2D, 0);
    if (f.glGetError() != GL_NO_ERROR) fail(QStringLiteral("the renderer's GL objects cannot be made"));
    return device;
}

// A shader's or program's info log on one line.
template <typename GetParameter, typename GetLog>
QString infoLog(QOpenGLFunctions_3_3_Core& f, GLuint id, GetParameter getParameter, GetLog getLog) {
    GLint length = 0;
    (f.*getParameter)(id, GL_INFO_LOG_LENGTH, &length);
    QByteArray log(qMax(length, 1), '\0');
    (f.*getLog)(id, length, nullptr, log.data());
    return QString::fromUtf8(log.constData()).trimmed().replace(QLatin1Char('\n'), QStringLiteral(" | "));
}

ShaderSource load(const QString& fileName, const QString& defines) {
    ShaderSource source = ShaderSource::load(Renderer::shaderFolder(), fileName, defines);
    if (!source.error.isEmpty()) fail(QStringLiteral("shader %1: %2").arg(fileName, source.error));
    return source;
}

GLuint compile(QOpenGLFunctions_3_3_Core& f, GLenum stage, const QString& fileName, const ShaderSource& source) {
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
        fail(QStringLiteral("shader %1 does not compile (files:%2): %3")
                 .arg(fileName, files,
                      infoLog(f, shader, &QOpenGLFunctions_3_3_Core::glGetShaderiv,
                              &QOpenGLFunctions_3_3_Core::glGetShaderInfoLog)));
    }
    return shader;
}

GLuint compile(QOpenGLFunctions_3_3_Core& f, GLenum stage, const QString& fileName, const QString& defines) {
    return compile(f, stage, fileName, load(fileName, defines));
}

RenderDevice::Program link(QOpenGLFunctions_3_3_Core& f, const QString& fragmentFile, const QString& defines) {
    const ShaderSource fragmentSource = load(fragmentFile, defines);
    std::vector<GLuint> shaders{compile(f, GL_VERTEX_SHADER, QStringLiteral("vmain.vert"), QString()),
                                compile(f, GL_FRAGMENT_SHADER, fragmentFile, fragmentSource)};
    // A fragment shader that reads the parameter block gets it from the
    // geometry stage, built with the same defines.
    if (fragmentSource.files.contains(QStringLiteral("params.glsl")))
        shaders.push_back(compile(f, GL_GEOMETRY_SHADER, QStringLiteral("params.geom"), defines));
    const GLuint program = f.glCreateProgram();
    for (GLuint shader : shaders) f.glAttachShader(program, shader);
    f.glLinkProgram(program);
    for (GLuint shader : shaders) f.glDeleteShader(shader);
    GLint ok = GL_FALSE;
    f.glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE)
        fail(QStringLiteral("program vmain+%1 does not link: %2")
                 .arg(fragmentFile, infoLog(f, program, &QOpenGLFunctions_3_3_Core::glGetProgramiv,
                                            &QOpenGLFunctions_3_3_Core::glGetProgramInfoLog)));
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
    f.glUseProgram(0);
    return {program, f.glGetUniformLocation(program, "slot")};
}
}  // namespace

RenderDevice* RenderDevice::get() {
    static RenderDevice* const device = makeDevice();
    return device;
}

RenderDevice& RenderDevice::require() {
    RenderDevice* device = get();
    if (!device) fail(QStringLiteral("no OpenGL 3.3 core context can be made on this display"));
    if (QOpenGLContext::currentContext() != device->context && !device->context->makeCurrent(device->surface))
        fail(QStringLiteral("the OpenGL context cannot be made current"));
    return *device;
}

RenderDevice& RenderDevice::offscreen() {
    RenderDevice& device = require();
    if (device.context->surface() != device.surface && !device.context->makeCurrent(device.surface))
        fail(QStringLiteral("the OpenGL context cannot be made current"));
    return device;
}

const RenderDevice::Program& RenderDevice::program(const QString& fragmentFile, const QString& defines) {
    const QString key = fragmentFile + QLatin1Char('\n') + defines;
    auto it = programs.find(key);
    if (it == programs.end()) it = programs.emplace(key, link(*gl, fragmentFile, defines)).first;
    return it->second;
}

void RenderDevice::dropPrograms() {
    for (const auto& entry : programs) gl->glDeleteProgram(entry.second.id);
    programs.clear();
}

void RenderDevice::ensureGlyphAtlas() {
    if (glyphAtlas) return;
    const QImage atlas = GlyphAtlas::build();
    QOpenGLFunctions_3_3_Core& f = *gl;
    f.glGenTextures(1, &glyphAtlas);
    f.glBindTexture(GL_TEXTURE_2D, glyphAtlas);
    f.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    f.glPixelStorei(GL_UNPACK_ROW_LENGTH, int(atlas.bytesPerLine()));
    f.glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width(), atlas.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                   atlas.constBits());
    f.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    f.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    f.glBindTexture(GL_TEXTURE_2D, 0);
    if (f.glGetError() != GL_NO_ERROR) fail(QStringLiteral("the glyph atlas cannot be made"));
}
