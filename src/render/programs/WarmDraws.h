#pragma once

#include "render/programs/ProgramKey.h"

#include <qopengl.h>

class QOpenGLFunctions_3_3_Core;

// Small targets of the renderer's formats and a parameter block, for the draws
// that make a GL context compile a program's machine code before a frame
// needs it: software GL (llvmpipe) compiles a program per context at its first
// draw for each target format, blending and texture filtering. Made and used
// with one context current.
class WarmDraws {
public:
    // The textures the renderer's context binds wherever it has none better,
    // and its glyph atlas (both shared between contexts).
    struct SharedTextures {
        GLuint placeholder = 0;
        GLuint glyphAtlas = 0;
    };

    WarmDraws(QOpenGLFunctions_3_3_Core& gl, SharedTextures textures);
    ~WarmDraws();
    WarmDraws(const WarmDraws&) = delete;
    WarmDraws& operator=(const WarmDraws&) = delete;

    // Which draws: every kind of target the renderer draws a program into, or
    // only the offscreen pictures' (a look alone in an offscreen target).
    enum class Targets { all, offscreen };

    // Draws `program` (built for `key`) once into each target: a field into a
    // half-float target; a look into an offscreen colour target and (all) into
    // `windowFramebuffer`, the current surface's of a window's format, alone
    // and (all) laid over another look; the photo pattern with the placeholder
    // and with a photo. Waits for the draws.
    void draw(GLuint program, GLint slot, GLint photo, const ProgramKey& key, Targets targets,
              GLuint windowFramebuffer = 0);

private:
    QOpenGLFunctions_3_3_Core& f_;
    SharedTextures textures_;
    GLuint vertexArray_ = 0;
    GLuint params_ = 0;
    GLuint fieldTexture_ = 0;
    GLuint photoTexture_ = 0;
    GLuint fieldFramebuffer_ = 0;
    GLuint colorBuffer_ = 0;
    GLuint colorFramebuffer_ = 0;
};
