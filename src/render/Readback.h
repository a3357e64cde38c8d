#pragma once

#include <QImage>
#include <qopengl.h>

// An RGBA8 colour target of the renderer's context: a renderbuffer behind a
// framebuffer. Released explicitly (the context must be current).
struct ColorTarget {
    GLuint framebuffer = 0;
    GLuint renderbuffer = 0;

    // Makes a target of width by height; false (and nothing kept) when the
    // context cannot make it complete.
    bool make(int width, int height);
    void release();
};

// Reads a framebuffer of the renderer's context back into an RGB32 image, top
// row first (GL keeps the bottom row first). Null when the bytes cannot be
// held.
QImage readFramebuffer(GLuint framebuffer, int width, int height);
