#include "render/Renderer.h"

#include "model/Store.h"
#include "render/RenderDevice.h"

#include <array>
#include <cmath>

namespace {
void bindTexture(QOpenGLFunctions_3_3_Core& f, int unit, GLuint texture) {
    f.glActiveTexture(GL_TEXTURE0 + unit);
    f.glBindTexture(GL_TEXTURE_2D, texture);
}

void drawTriangle(QOpenGLFunctions_3_3_Core& f) { f.glDrawArrays(GL_TRIANGLES, 0, 3); }

QString define(const char* name, int value) { return QStringLiteral("#define %1 %2\n").arg(QLatin1String(name)).arg(value); }

// Dithers that give every cell one colour; their field pass stores each
// cell's level (levelPerCell in dither.glsl).
bool levelPerCell(Dither dither) {
    return dither == Dither::posterize || dither == Dither::bayer4 || dither == Dither::bayer8 || dither == Dither::noise;
}

// The field program for one look, whichever slot it fills: the geometry stage
// shows the fragment stage the slot's look in look B's places.
QString fieldDefines(const Look& look) {
    QString defines = define("FIELD_PASS", 1) + define("PATTERN_B", int(look.pattern));
    if (levelPerCell(look.dither)) defines += define("FIELD_LEVELS", 1);
    return defines;
}

// The main program for what this frame shows: each look's dither, whether it
// draws its pattern per pixel (no field pass), and whether look A shows.
QString mainDefines(const Look& lookA, float cellA, const Look& lookB, float cellB, bool showA) {
    QString defines = define("DITHER_B", int(lookB.dither)) + define("DIRECT_B", cellB <= 1 ? 1 : 0);
    if (cellB <= 1) defines += define("PATTERN_B", int(lookB.pattern));
    defines += define("SHOW_A", showA ? 1 : 0);
    if (showA) {
        defines += define("DITHER_A", int(lookA.dither)) + define("DIRECT_A", cellA <= 1 ? 1 : 0);
        if (cellA <= 1) defines += define("PATTERN_A", int(lookA.pattern));
    }
    return defines;
}
}  // namespace

bool Renderer::encode(GLuint framebuffer, const Look& lookA, const Look& lookB, double width, double height,
                      float blend, double time, float referenceWidth) {
    if (!(referenceWidth > 0)) referenceWidth = 1512;  // as cellSize reads it
    RenderDevice& device = RenderDevice::require();
    device.ensureGlyphAtlas();
    QOpenGLFunctions_3_3_Core& f = *device.gl;

    const std::shared_ptr<GpuTexture> photoB =
        lookB.pattern == Pattern::image ? photoTexture(lookB.imagePath) : nullptr;
    const std::shared_ptr<GpuTexture> photoA =
        blend < 1 && lookA.pattern == Pattern::image ? photoTexture(lookA.imagePath) : nullptr;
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
    std::copy(uniformsA.begin(), uniformsA.end(), block.begin() + 14);
    std::copy(uniformsB.begin(), uniformsB.end(), block.begin() + 42);

    f.glBindBuffer(GL_UNIFORM_BUFFER, device.params);
    f.glBufferSubData(GL_UNIFORM_BUFFER, 0, GLsizeiptr(block.size() * sizeof(float)), block.data());
    f.glBindBufferBase(GL_UNIFORM_BUFFER, 0, device.params);
    f.glBindVertexArray(device.vertexArray);
    f.glDisable(GL_BLEND);
    f.glDisable(GL_DEPTH_TEST);
    f.glDisable(GL_SCISSOR_TEST);

    // Field passes: one texel per cell, for each look whose cells are coarse.
    std::array<std::shared_ptr<FieldTarget>, 2> fields;
    // Look A's field is needed only while it still shows.
    for (int slot = blend < 1 ? 0 : 1; slot < 2; ++slot) {
        const float cell = slot == 0 ? cellA : cellB;
        if (cell <= 1) continue;
        const int fieldWidth = int(std::ceil(float(width) / cell));
        const int fieldHeight = int(std::ceil(float(height) / cell));
        if (fieldWidth < 1 || fieldHeight < 1) return false;
        fields[slot] = fieldTexture(fieldWidth, fieldHeight, slot);
        if (!fields[slot]) return false;
        f.glBindFramebuffer(GL_FRAMEBUFFER, fields[slot]->framebuffer);
        f.glViewport(0, 0, fieldWidth, fieldHeight);
        const RenderDevice::Program& program =
            device.program(QStringLiteral("ffield.frag"), fieldDefines(slot == 0 ? lookA : lookB));
        f.glUseProgram(program.id);
        if (program.slot >= 0) f.glUniform1i(program.slot, slot);
        const auto& photo = slot == 0 ? photoA : photoB;
        bindTexture(f, 0, photo ? photo->id : device.placeholder);
        drawTriangle(f);
    }

    // Main pass over the caller's target.
    f.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    f.glViewport(0, 0, int(width), int(height));
    f.glUseProgram(device.program(QStringLiteral("fmain.frag"), mainDefines(lookA, cellA, lookB, cellB, blend < 1)).id);
    bindTexture(f, 0, fields[1] ? fields[1]->texture : device.placeholder);
    bindTexture(f, 1, device.glyphAtlas);
    bindTexture(f, 2, fields[0] ? fields[0]->texture : device.placeholder);
    bindTexture(f, 3, photoB ? photoB->id : device.placeholder);
    bindTexture(f, 4, photoA ? photoA->id : device.placeholder);
    drawTriangle(f);
    f.glActiveTexture(GL_TEXTURE0);
    return true;
}
