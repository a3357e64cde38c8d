#pragma once

#include <QOpenGLFunctions_3_3_Core>
#include <QString>

#include <map>

class QOpenGLContext;
class QOffscreenSurface;

// The renderer's process-wide GL objects: one context on an offscreen surface
// (it stands for the device and its queue), the programs, the empty vertex
// array, the parameter buffer, the placeholder and the glyph atlas. Made on
// first use, never released. Main thread only.
struct RenderDevice {
    QOpenGLContext* context = nullptr;
    QOffscreenSurface* surface = nullptr;
    QOpenGLFunctions_3_3_Core* gl = nullptr;
    GLuint vertexArray = 0;
    GLuint params = 0;  // the std140 parameter block at binding 0
    GLuint placeholder = 0;
    GLuint glyphAtlas = 0;
    GLint maxTextureSize = 0;
    GLint maxRenderbufferSize = 0;
    GLint maxViewport[2] = {0, 0};

    struct Program {
        GLuint id = 0;
        GLint slot = -1;  // the field program's look slot
    };
    // The program of vmain and a fragment shader, built on first use with the
    // given #define lines and kept; a fragment shader that reads the parameter
    // block also gets the geometry stage that hands it on (params.geom). Programs are specialised by the looks'
    // patterns and dithers because software GL runs every branch of a shader
    // with masked lanes; a shader that fails to build stops the program.
    const Program& program(const QString& fragmentFile, const QString& defines);
    void dropPrograms();
    void ensureGlyphAtlas();
    std::map<QString, Program> programs;

    // The device, made on first call; none when no 3.3 core context can be
    // made.
    static RenderDevice* get();
    // The device with its context current (on the surface that already has it,
    // else on the offscreen surface); reports and exits when there is none.
    static RenderDevice& require();
    // The device with its context current on the offscreen surface.
    static RenderDevice& offscreen();

    static constexpr int paramsFloats = 72;  // 18 vec4s; 70 are used
};

// The GL functions of the renderer's context.
inline QOpenGLFunctions_3_3_Core& gl() { return *RenderDevice::require().gl; }
