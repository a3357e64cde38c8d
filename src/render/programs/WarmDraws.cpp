/*
 * Allocates a set of tiny GL objects once and then runs a given program through short draws whose
 * pixels nobody reads. The constructor makes the textures, targets and uniform block, draw() binds
 * them to fixed units and loops over the photo textures, the targets and the blending states, and
 * the destructor frees them. The same objects serve each draw() call, so they must live as long as
 * programs are still to be warmed. The constructor, draw() and the destructor all issue GL calls,
 * so the owning context must be current in each.
 */
#include "render/programs/WarmDraws.h"

#include <QOpenGLFunctions_3_3_Core>

#include <vector>

namespace {
constexpr int side = 4;  // the targets are side by side - 1 pixels

void makeTexture(QOpenGLFunctions_3_3_Core& f, GLuint& texture, GLenum internalFormat, GLenum format, GLenum type) {
    f.glGenTextures(1, &texture);
    f.glBindTexture(GL_TEXTURE_2D, texture);
    // With side at 4 this is 5 by 3 pixels. The null pointer reserves storage without filling it,
    // which is enough because the sampled values do not matter.
    f.glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, side + 1, side - 1, 0, format, type, nullptr);
    // Only level 0 exists, and GL's default minifying filter wants mipmaps: without this line the
    // texture would be incomplete.
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    f.glBindTexture(GL_TEXTURE_2D, 0);
}
}  // namespace

WarmDraws::WarmDraws(QOpenGLFunctions_3_3_Core& gl) : f_(gl) {
    QOpenGLFunctions_3_3_Core& f = f_;
    // A core profile refuses to draw without a vertex array bound, even when no attributes are set
    // up.
    f.glGenVertexArrays(1, &vertexArray_);
    // A parameter block like a frame's: a small target, cells of two.
    float block[72] = {};
    block[0] = side + 1;
    block[1] = side - 1;
    block[4] = 1512;
    block[12] = block[13] = 2;
    // The two groups starting at 14 and 42 get equal values: entries 17 and 45 become 5, entries
    // 26 and 54 become 2. Entries not set here stay 0.
    block[14 + 3] = block[42 + 3] = 5;    // levels
    block[14 + 12] = block[42 + 12] = 2;  // colours
    f.glGenBuffers(1, &params_);
    f.glBindBuffer(GL_UNIFORM_BUFFER, params_);
    f.glBufferData(GL_UNIFORM_BUFFER, sizeof block, block, GL_STATIC_DRAW);
    f.glBindBuffer(GL_UNIFORM_BUFFER, 0);
    makeTexture(f, fieldTexture_, GL_R16F, GL_RED, GL_HALF_FLOAT);
    makeTexture(f, photoTexture_, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);  // filtered as photos are
    makeTexture(f, glyphTexture_, GL_R8, GL_RED, GL_UNSIGNED_BYTE);      // ... as the glyph atlas is
    // As the renderer's placeholder: one texel, nearest filtering.
    f.glGenTextures(1, &placeholder_);
    f.glBindTexture(GL_TEXTURE_2D, placeholder_);
    f.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    f.glBindTexture(GL_TEXTURE_2D, 0);
    f.glGenFramebuffers(1, &fieldFramebuffer_);
    f.glBindFramebuffer(GL_FRAMEBUFFER, fieldFramebuffer_);
    f.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fieldTexture_, 0);
    f.glGenRenderbuffers(1, &colorBuffer_);
    f.glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    f.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, side + 1, side - 1);
    f.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    f.glGenFramebuffers(1, &colorFramebuffer_);
    f.glBindFramebuffer(GL_FRAMEBUFFER, colorFramebuffer_);
    f.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    f.glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

WarmDraws::~WarmDraws() {
    QOpenGLFunctions_3_3_Core& f = f_;
    f.glDeleteFramebuffers(1, &fieldFramebuffer_);
    f.glDeleteFramebuffers(1, &colorFramebuffer_);
    f.glDeleteRenderbuffers(1, &colorBuffer_);
    f.glDeleteTextures(1, &fieldTexture_);
    f.glDeleteTextures(1, &photoTexture_);
    f.glDeleteTextures(1, &glyphTexture_);
    f.glDeleteTextures(1, &placeholder_);
    f.glDeleteBuffers(1, &params_);
    f.glDeleteVertexArrays(1, &vertexArray_);
}

void WarmDraws::draw(GLuint program, GLint slot, GLint photo, const ProgramKey& key, GLuint windowFramebuffer) {
    QOpenGLFunctions_3_3_Core& f = f_;
    f.glBindVertexArray(vertexArray_);
    f.glBindBufferBase(GL_UNIFORM_BUFFER, 0, params_);
    f.glUseProgram(program);
    // A negative location means the program has no such uniform, so it is left alone.
    if (slot >= 0) f.glUniform1i(slot, 1);
    // The unit must match the binds below: a field program finds its photo on unit 0, any other
    // kind on unit 3.
    if (photo >= 0) f.glUniform1i(photo, key.kind == ProgramKey::Kind::field ? 0 : 3);
    f.glViewport(0, 0, side + 1, side - 1);
    auto bind = [&](int unit, GLuint texture) {
        f.glActiveTexture(GL_TEXTURE0 + unit);
        f.glBindTexture(GL_TEXTURE_2D, texture);
    };
    // The placeholder is always drawn with, the photo only for the image pattern. A field
    // therefore takes one or two draws, and a look four (two targets, blending off and on) or
    // eight.
    std::vector<GLuint> photos{placeholder_};
    if (key.pattern == int(Pattern::image)) photos.push_back(photoTexture_);
    f.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (GLuint photoTexture : photos) {
        if (key.kind == ProgramKey::Kind::field) {
            bind(0, photoTexture);
            f.glDisable(GL_BLEND);
            f.glBindFramebuffer(GL_FRAMEBUFFER, fieldFramebuffer_);
            f.glDrawArrays(GL_TRIANGLES, 0, 3);
            continue;
        }
        bind(0, fieldTexture_);
        bind(1, glyphTexture_);
        // The field texture may be sampled here because neither target of this branch has it
        // attached.
        bind(2, fieldTexture_);
        bind(3, photoTexture);
        bind(4, photoTexture);
        for (GLuint framebuffer : {colorFramebuffer_, windowFramebuffer}) {
            f.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            for (bool blending : {false, true}) {
                if (blending)
                    f.glEnable(GL_BLEND);
                else
                    f.glDisable(GL_BLEND);
                f.glDrawArrays(GL_TRIANGLES, 0, 3);
            }
        }
    }
    f.glDisable(GL_BLEND);
    f.glFinish();
    f.glUseProgram(0);
    f.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Counting down leaves unit 0 active at the end.
    for (int unit = 4; unit >= 0; --unit) bind(unit, 0);
}
