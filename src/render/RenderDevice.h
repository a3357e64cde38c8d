#pragma once

#include <QOpenGLFunctions_3_3_Core>
#include <QString>

#include <memory>

class ProgramSet;

class QOpenGLContext;
class QOffscreenSurface;

// The renderer's process-wide GL objects: one context on an offscreen surface
// (it stands for the device and its queue), the programs, the empty vertex
// array, the parameter buffer, the placeholder and the glyph atlas. Made on
// first use, never released (the program builders stop when the application
// object goes). Main thread only.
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

    // The shader programs, bounded, built off the main thread (ProgramSet).
    ProgramSet& programs();
    void ensureGlyphAtlas();
    std::unique_ptr<ProgramSet> programSet;

    // At most this many programs stay alive, the least recently used going
    // first: enough for a blend on the desktop, the handle's miniature, the
    // editor's preview and the still pictures at once. Each costs llvmpipe
    // about 2.5 MB with its machine code for the targets it is drawn into.
    static constexpr int programLimit = 16;

    // The device, made on first call; none when no 3.3 core context can be
    // made.
    static RenderDevice* get();
    // The device with its context current (on the surface that already has it,
    // else on the offscreen surface); reports and exits when there is none.
    static RenderDevice& require();
    // The device with its context current on the offscreen surface.
    static RenderDevice& offscreen();

    // Reports on one line and ends the program (the renderer cannot work).
    [[noreturn]] static void fail(const QString& message);

    static constexpr int paramsFloats = 72;  // 18 vec4s; 70 are used
};

// The GL functions of the renderer's context.
inline QOpenGLFunctions_3_3_Core& gl() { return *RenderDevice::require().gl; }
