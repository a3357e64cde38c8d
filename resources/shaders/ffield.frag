#version 330 core
// Field pass: the pattern's value at the centre of every cell, one texel per
// cell. Row 0 of the target holds the top row of cells, so the main pass
// fetches texel (column, row) of a cell directly.
//
// Built with PATTERN (the look's pattern): only that pattern is compiled in.
// The geometry stage puts the slot's look in look B's places of the parameter
// block (params.geom), so the block is read with constant indices.
//
// Built with FIELD_LEVELS (the look's dither gives every cell one colour,
// levelPerCell): the texel holds the cell's level instead, worked out here once
// per cell rather than for every pixel of the cell in the main pass.
#include "params.glsl"
#include "library.glsl"
#ifdef FIELD_LEVELS
#include "dither.glsl"

// The value as a half-float target keeps it, so that the level comes out as
// if the main pass had read the stored field. Software GL (llvmpipe) converts
// toward zero; a GPU that rounds to nearest differs at most by a level in the
// rare cell whose value sits on a step.
float storedPrecision(float v) {
    uint bits = floatBitsToUint(v);
    if (((bits >> 23) & 0xffu) < 113u) return trunc(v * 16777216.0) / 16777216.0;  // half subnormals: steps of 2^-24
    return uintBitsToFloat(bits & 0xffffe000u);  // 10 mantissa bits
}
#endif

uniform sampler2D photo; // that look's photo or the placeholder
out vec4 fieldValue;

void main() {
    float cell = param(13);
    vec2 centre = pixelCentre() * cell;
    float value = patternField(centre, 42, photo);
#ifdef FIELD_LEVELS
    value = cellLevel(42, ditherOf(42), storedPrecision(value), floor(pixelCentre()), cell);
#endif
    fieldValue = vec4(value, 0.0, 0.0, 1.0);
}
