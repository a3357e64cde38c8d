#version 330 core
// Main pass of one look: its pattern's value through its tone settings, dither
// and palette. Pixel space has its origin at the top left (pixelCentre,
// params.glsl). The geometry stage puts the drawn look in look B's places; its
// coverage (float 3) is 1 for look A and the blend for look B, which the
// renderer's blending lays over look A.
//
// Built with DITHER (the look's dither mode): software GL runs every branch,
// so only that dither's code is compiled in. A look drawn in cells reads its
// pattern from its field; one drawn without cells (DIRECT, with PATTERN) has
// that one pattern compiled in and evaluates it at every pixel.
#include "params.glsl"
#ifdef DIRECT
#include "library.glsl"
#endif
#include "dither.glsl"

uniform sampler2D field;  // the drawn look's field: unit 0 (look B) or unit 2 (look A)
uniform sampler2D photo;  // the drawn look's photo: unit 3 (look B) or unit 4 (look A)
uniform sampler2D glyphs; // unit 1: the glyph atlas
out vec4 color;

#ifdef DIRECT
// A look drawn per pixel: its pattern at the pixel's centre.
vec3 shade(int base) {
    vec2 pixel = pixelCentre();
    float v = patternField(pixel, base, photo);
    return ditherColor(base, v, v, pixel, 1.0, glyphs);
}
#else
// A look drawn in cells: its field texel, or the field interpolated between
// cell centres for the dithers that want a smooth value. For the dithers that
// give a cell one colour the texel already holds the cell's level.
vec3 shade(int base) {
    float cell = param(13);
    vec2 pixel = pixelCentre();
    ivec2 size = textureSize(field, 0);
    ivec2 index = min(ivec2(pixel / cell), size - 1);
    float cellValue = texelFetch(field, index, 0).r;
    if (levelPerCell(ditherOf(base))) return cellLevelColour(base, cellValue);
    float smoothValue = texture(field, pixel / cell / vec2(size)).r;
    return ditherColor(base, cellValue, smoothValue, pixel, cell, glyphs);
}
#endif

void main() { color = vec4(shade(42), clamp(param(3), 0.0, 1.0)); }
