/*
 * Renders looks to images without a window and reads them back from the GPU. A batch gathers its
 * programs, encodes each look into a target of its own, waits once for the GPU and then copies the
 * targets to memory in the same order. Failure stays with the single image: a look whose target or
 * encode fails leaves a null QImage in its place, so the result has one entry per look.
 */
#include "render/Readback.h"
#include "render/RenderDevice.h"
#include "render/Renderer.h"
#include "render/programs/ProgramSet.h"

#include <algorithm>

bool ColorTarget::make(int width, int height) {
    QOpenGLFunctions_3_3_Core& f = gl();
    // Clears errors left by earlier calls, so the check at the end speaks only for this target.
    while (f.glGetError() != GL_NO_ERROR) {}
    f.glGenRenderbuffers(1, &renderbuffer);
    f.glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    f.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    f.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    f.glGenFramebuffers(1, &framebuffer);
    f.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    f.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    const bool complete = f.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    f.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Running out of memory is reported as a GL error, so completeness alone is not enough.
    if (complete && f.glGetError() == GL_NO_ERROR) return true;
    release();
    return false;
}

// Zeroing the names makes a second call harmless. renderImages() relies on that, since it also
// releases targets that were never made or that failed in make().
void ColorTarget::release() {
    if (framebuffer || renderbuffer) {
        QOpenGLFunctions_3_3_Core& f = gl();
        if (framebuffer) f.glDeleteFramebuffers(1, &framebuffer);
        if (renderbuffer) f.glDeleteRenderbuffers(1, &renderbuffer);
    }
    framebuffer = 0;
    renderbuffer = 0;
}

QImage readFramebuffer(GLuint framebuffer, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) return {};
    QOpenGLFunctions_3_3_Core& f = gl();
    f.glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    f.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // The row length counts pixels, not bytes, and RGB32 has four bytes to a pixel.
    f.glPixelStorei(GL_PACK_ROW_LENGTH, int(image.bytesPerLine() / 4));
    // BGRA bytes are the little-endian 0xAARRGGBB words of RGB32.
    f.glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, image.bits());
    f.glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    f.glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL returns the bottom row first, while QImage starts at the top.
    image.mirror(false, true);
    return image;
}

int Renderer::maxTargetSide() {
    const RenderDevice& device = RenderDevice::require();
    return std::min({device.maxTextureSize, device.maxRenderbufferSize, device.maxViewport[0], device.maxViewport[1]});
}

std::vector<QImage> Renderer::renderImages(const std::vector<Look>& looks, int width, int height, double time,
                                           bool useEditorPhase, const std::optional<Look>& from,
                                           float referenceWidth, float blend) {
    std::vector<QImage> images(looks.size());
    RenderDevice& device = RenderDevice::offscreen();
    QOpenGLFunctions_3_3_Core& f = *device.gl;
    // A size out of range skips the building and drawing below, and every image comes back null.
    const bool sizeOk = width > 0 && height > 0 && width <= maxTargetSide() && height <= maxTargetSide();

    // The whole batch's programs are asked for at once, so the builders work
    // on them side by side, and kept while the batch draws.
    std::vector<ProgramKey> keys;
    if (sizeOk)
        for (const Look& look : looks)
            for (const ProgramKey& key : programsOf(from.value_or(look), look, width, height, blend, referenceWidth))
                addProgram(keys, key);
    const ProgramSet::Pin pin(device.programs(), keys);
    if (sizeOk) device.programs().drawHereNow(keys);

    // Every frame is encoded first, then one wait, then the read-backs.
    std::vector<ColorTarget> targets(looks.size());
    std::vector<bool> drawn(looks.size(), false);
    // With useEditorPhase set, `time` is ignored and the images match the editor's current moment.
    const double phase = useEditorPhase ? phases()[int(Source::editor)] : time;
    for (size_t i = 0; i < looks.size() && sizeOk; ++i) {
        if (!targets[i].make(width, height)) continue;
        drawn[i] = encode(targets[i].framebuffer, from.value_or(looks[i]), looks[i], width, height, blend, phase,
                          referenceWidth);
    }
    f.glFinish();
    for (size_t i = 0; i < looks.size(); ++i) {
        if (drawn[i]) images[i] = readFramebuffer(targets[i].framebuffer, width, height);
        targets[i].release();
    }
    return images;
}

QImage Renderer::glyphAtlasImage() {
    RenderDevice& device = RenderDevice::offscreen();
    device.ensureGlyphAtlas();
    QOpenGLFunctions_3_3_Core& f = *device.gl;
    QImage image(glyphCell * glyphCount, glyphCell, QImage::Format_Grayscale8);
    f.glBindTexture(GL_TEXTURE_2D, device.glyphAtlas);
    f.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // One byte per pixel makes the stride in bytes the row length too. QImage pads rows to four
    // bytes, so it can exceed the width.
    f.glPixelStorei(GL_PACK_ROW_LENGTH, int(image.bytesPerLine()));
    f.glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, image.bits());
    // Pack settings persist in the context, so the defaults are put back for later readers.
    f.glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    f.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    f.glBindTexture(GL_TEXTURE_2D, 0);
    return image;
}
