#version 330 core
// Main pass: each look's field value, through its tone settings, dither and
// palette, then look A blended into look B. Pixel space has its origin at the
// top left (pixelCentre, params.glsl).
//
// The renderer specialises this program for the frame (software GL runs every
// branch, so untaken code must not be compiled in):
//   DITHER_A, DITHER_B   the looks' dither modes
//   DIRECT_A, DIRECT_B   1 when the look has no field pass (cell size 1 or
//                        less) and its pattern is drawn per pixel here
//   SHOW_A               1 while look A still shows (blend below 1)
//   PATTERN_A, PATTERN_B the patterns of the looks drawn per pixel
// Without them every choice is made at run time.
#include "params.glsl"
#include "library.glsl"
#include "dither.glsl"

uniform sampler2D fieldB; // unit 0: look B's field, or the placeholder
uniform sampler2D glyphs; // unit 1: the glyph atlas
uniform sampler2D fieldA; // unit 2: look A's field, or the placeholder
uniform sampler2D photoB; // unit 3
uniform sampler2D photoA; // unit 4
out vec4 color;

// A look drawn per pixel: its pattern at the pixel's centre.
vec3 shadeDirect(int base, sampler2D photo) {
    vec2 pixel = pixelCentre();
    float v = patternField(pixel, base, photo);
    return ditherColor(base, v, v, pixel, 1.0, glyphs);
}

// A look drawn in cells: its field texel, or the field interpolated between
// cell centres for the dithers that want a smooth value. For the dithers that
// give a cell one colour the texel already holds the cell's level.
vec3 shadeCells(int base, float cell, sampler2D field) {
    vec2 pixel = pixelCentre();
    ivec2 size = textureSize(field, 0);
    ivec2 index = min(ivec2(pixel / cell), size - 1);
    float cellValue = texelFetch(field, index, 0).r;
    if (levelPerCell(ditherOf(base))) return cellLevelColour(base, cellValue);
    float smoothValue = texture(field, pixel / cell / vec2(size)).r;
    return ditherColor(base, cellValue, smoothValue, pixel, cell, glyphs);
}

vec3 shadeB() {
#if defined(DIRECT_B)
#if DIRECT_B
    return shadeDirect(42, photoB);
#else
    return shadeCells(42, param(13), fieldB);
#endif
#else
    return param(13) <= 1.0 ? shadeDirect(42, photoB) : shadeCells(42, param(13), fieldB);
#endif
}

vec3 shadeA() {
#if defined(DIRECT_A)
#if DIRECT_A
    return shadeDirect(14, photoA);
#else
    return shadeCells(14, param(12), fieldA);
#endif
#else
    return param(12) <= 1.0 ? shadeDirect(14, photoA) : shadeCells(14, param(12), fieldA);
#endif
}

void main() {
    vec3 b = shadeB();
#if defined(SHOW_A) && !SHOW_A
    color = vec4(b, 1.0);
#else
    float blend = param(3);
    color = blend >= 1.0 ? vec4(b, 1.0) : vec4(mix(shadeA(), b, clamp(blend, 0.0, 1.0)), 1.0);
#endif
}
