#pragma once

#include "render/programs/ProgramKey.h"

#include <qopengl.h>

class QOpenGLFunctions_3_3_Core;

// Small targets and textures of the renderer's formats and filtering, and a
// parameter block, for the draws that make a GL context compile a program's
// machine code before a frame needs it: software GL (llvmpipe) compiles a
// program per context at its first draw for each target format, blending and
// texture filtering. Made and used with one context current; nothing of it is
// shared with other contexts (llvmpipe crashes when two contexts draw with one
// texture at once).
class WarmDraws {
public:
    explicit WarmDraws(QOpenGLFunctions_3_3_Core& gl);
    ~WarmDraws();
    WarmDraws(const WarmDraws&) = delete;
    WarmDraws& operator=(const WarmDraws&) = delete;

    // Draws `program` (built for `key`) once into every kind of target the
    // renderer draws it into: a field into a half-float target; a look into an
    // offscreen colour target and into `windowFramebuffer` (the current
    // surface's, of a window's format), alone and laid over another look; the
    // photo pattern with the placeholder and with a photo. Waits for the draws.
    // (All in one go: llvmpipe crashes when a program just built is drawn,
    // waited for and drawn again in another way.)
    void draw(GLuint program, GLint slot, GLint photo, const ProgramKey& key, GLuint windowFramebuffer);

private:
    QOpenGLFunctions_3_3_Core& f_;
    GLuint vertexArray_ = 0;
    GLuint params_ = 0;
    GLuint fieldTexture_ = 0;
    GLuint photoTexture_ = 0;
    GLuint glyphTexture_ = 0;
    GLuint placeholder_ = 0;
    GLuint fieldFramebuffer_ = 0;
    GLuint colorBuffer_ = 0;
    GLuint colorFramebuffer_ = 0;
};
