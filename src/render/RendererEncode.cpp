/*
 * Draws one frame of a blend from look A to look B into the caller's framebuffer. Programs are
 * pinned and built first, and one parameter block is uploaded for all the passes. A look whose
 * cells are larger than a pixel is then reduced to a small field texture, and the main passes lay
 * B over A. Each pass is one triangle, and the slot uniform tells its program whether it works on
 * A (0) or B (1). Both live views and offscreen batches end here, so the GL context must already
 * be current.
 */
#include "render/Renderer.h"

#include "model/Store.h"
#include "render/RenderDevice.h"
#include "render/programs/ProgramSet.h"

#include <array>
#include <cmath>

namespace {
void bindTexture(QOpenGLFunctions_3_3_Core& f, int unit, GLuint texture) {
    f.glActiveTexture(GL_TEXTURE0 + unit);
    f.glBindTexture(GL_TEXTURE_2D, texture);
}

void drawTriangle(QOpenGLFunctions_3_3_Core& f) { f.glDrawArrays(GL_TRIANGLES, 0, 3); }

// Sets an integer uniform of the program in use when it holds another value.
void setUniform(QOpenGLFunctions_3_3_Core& f, GLint location, int& held, int value) {
    // A location of -1 means the linked program has no such uniform. GL keeps uniform values in
    // the program object across glUseProgram, so `held` can mirror them and save the call.
    if (location < 0 || held == value) return;
    f.glUniform1i(location, value);
    held = value;
}

// Texture units of the main pass.
constexpr int fieldUnitB = 0;
// Skips unit 1, where the glyph atlas is bound.
constexpr int fieldUnitA = 2;
constexpr int photoUnitB = 3;
constexpr int photoUnitA = 4;
}  // namespace

// Returns false when a field target cannot be had, which happens before anything is drawn to the
// caller's framebuffer.
bool Renderer::encode(GLuint framebuffer, const Look& lookA, const Look& lookB, double width, double height,
                      float blend, double time, float referenceWidth) {
    // Written as a negation so that NaN also falls back.
    if (!(referenceWidth > 0)) referenceWidth = 1512;  // as cellSize reads it
    RenderDevice& device = RenderDevice::require();
    QOpenGLFunctions_3_3_Core& f = *device.gl;
    const bool showsA = blend < 1;

    // A render that finds a program not built yet waits for the builders;
    // live views only draw what is built (draw()).
    ProgramSet& programs = device.programs();
    const std::vector<ProgramKey> keys = programsOf(lookA, lookB, width, height, blend, referenceWidth);
    const ProgramSet::Pin pin(programs, keys);
    programs.drawHereNow(keys);

    const std::shared_ptr<GpuTexture> photoB =
        lookB.pattern == Pattern::image ? photoTexture(lookB.imagePath) : nullptr;
    const std::shared_ptr<GpuTexture> photoA =
        showsA && lookA.pattern == Pattern::image ? photoTexture(lookA.imagePath) : nullptr;
    const float cellA = cellSize(lookA, width, height, referenceWidth);
    const float cellB = cellSize(lookB, width, height, referenceWidth);

    // The parameter block, float i at P[i >> 2][i & 3].
    std::array<float, RenderDevice::paramsFloats> block{};
    block[0] = float(width);
    block[1] = float(height);
    block[2] = float(time);
    block[3] = blend;
    block[4] = referenceWidth;
    block[5] = store().edge() == Edge::right ? 1 : 0;
    block[6] = photoB ? float(photoB->width) : 1;
    block[7] = photoB ? float(photoB->height) : 1;
    block[8] = photoB ? 1 : 0;
    block[9] = photoA ? float(photoA->width) : 1;
    block[10] = photoA ? float(photoA->height) : 1;
    block[11] = photoA ? 1 : 0;
    block[12] = cellA;
    block[13] = cellB;
    const auto uniformsA = cachedUniforms(lookA);
    const auto uniformsB = cachedUniforms(lookB);
    // Each look has 28 floats here: A fills 14 to 41, and B starts at 42, which is P[10][2]. A
    // longer set for A would be overwritten by B's copy.
    std::copy(uniformsA.begin(), uniformsA.end(), block.begin() + 14);
    std::copy(uniformsB.begin(), uniformsB.end(), block.begin() + 42);

    f.glBindBuffer(GL_UNIFORM_BUFFER, device.params);
    f.glBufferSubData(GL_UNIFORM_BUFFER, 0, GLsizeiptr(block.size() * sizeof(float)), block.data());
    f.glBindBufferBase(GL_UNIFORM_BUFFER, 0, device.params);
    f.glBindVertexArray(device.vertexArray);
    // The field passes and the first main pass replace what their target held, so blending left on
    // by earlier GL code must go.
    f.glDisable(GL_BLEND);
    f.glDisable(GL_DEPTH_TEST);
    f.glDisable(GL_SCISSOR_TEST);

    // Field passes: one texel per cell, for each look whose cells are coarse;
    // look A's only while it still shows.
    std::array<std::shared_ptr<FieldTarget>, 2> fields;
    for (int slot = showsA ? 0 : 1; slot < 2; ++slot) {
        const Look& look = slot == 0 ? lookA : lookB;
        const float cell = slot == 0 ? cellA : cellB;
        if (cell <= 1) continue;
        // Rounded up so a cut-off last cell still has a texel: 1920 pixels in cells of 7 give
        // 274.3, so 275.
        const int fieldWidth = int(std::ceil(float(width) / cell));
        const int fieldHeight = int(std::ceil(float(height) / cell));
        if (fieldWidth < 1 || fieldHeight < 1) return false;
        fields[slot] = fieldTexture(fieldWidth, fieldHeight, slot);
        if (!fields[slot]) return false;
        f.glBindFramebuffer(GL_FRAMEBUFFER, fields[slot]->framebuffer);
        f.glViewport(0, 0, fieldWidth, fieldHeight);
        // For a look with coarse cells the field program is at the front of the list; the main
        // program is taken from the back.
        const ProgramSet::Program& program = *programs.find(programsOf(look, cell).front());
        f.glUseProgram(program.id);
        setUniform(f, program.slot, program.slotValue, slot);
        const auto& photo = slot == 0 ? photoA : photoB;
        bindTexture(f, 0, photo ? photo->id : device.placeholder);
        drawTriangle(f);
    }

    // Main passes over the caller's target: look A covering it, then look B
    // laid over it with the blend as its coverage.
    f.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    f.glViewport(0, 0, int(width), int(height));
    bindTexture(f, fieldUnitB, fields[1] ? fields[1]->texture : device.placeholder);
    bindTexture(f, 1, device.glyphAtlas);
    bindTexture(f, fieldUnitA, fields[0] ? fields[0]->texture : device.placeholder);
    bindTexture(f, photoUnitB, photoB ? photoB->id : device.placeholder);
    bindTexture(f, photoUnitA, photoA ? photoA->id : device.placeholder);
    // Alpha uses GL_ONE as its source factor to keep an opaque target opaque. With 0.25 over 1 it
    // gives 0.25 + 0.75 = 1, where GL_SRC_ALPHA would give 0.8125.
    if (showsA) f.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (int slot = showsA ? 0 : 1; slot < 2; ++slot) {
        const Look& look = slot == 0 ? lookA : lookB;
        const ProgramSet::Program& program = *programs.find(programsOf(look, slot == 0 ? cellA : cellB).back());
        f.glUseProgram(program.id);
        setUniform(f, program.slot, program.slotValue, slot);
        setUniform(f, program.field, program.fieldValue, slot == 0 ? fieldUnitA : fieldUnitB);
        setUniform(f, program.photo, program.photoValue, slot == 0 ? photoUnitA : photoUnitB);
        if (slot == 1 && showsA) f.glEnable(GL_BLEND);
        drawTriangle(f);
    }
    if (showsA) f.glDisable(GL_BLEND);
    // glyphAtlasImage() binds its texture without choosing a unit, so unit 0 is made active again.
    f.glActiveTexture(GL_TEXTURE0);
    return true;
}
