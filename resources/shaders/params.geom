#version 330 core
// Passes the covering triangle through and hands the parameter block to the
// fragment stage as flat inputs (params.glsl says why), once per triangle.
//
// Every pass draws one look, chosen by the `slot` uniform (0 look A, 1 look
// B). The fragment stage always reads that look in look B's places (its block
// from 42, its cell size at 13, its photo at 6 to 8), so it indexes the block
// with constants only. When look A is drawn its main pass covers the target
// whole (float 3, the blend, reads 1); look B's main pass then lays itself over
// it with the blend as its coverage.
//
// FIELD_PASS: the program draws a look's field, one texel per cell.
layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;
#define PARAMS_GEOMETRY
#include "params.glsl"

uniform int slot;

// The fragment's pixel position (see params.glsl).
noperspective out vec2 targetPixel;

// Where a vertex lies in pixels of the target: top-left origin for the main
// pass; for the field pass, row 0 is the target's first row (the top row of
// cells).
vec2 pixelOf(vec4 position) {
    vec2 unit = position.xy * 0.5 + 0.5;
#ifdef FIELD_PASS
    float cell = slot == 0 ? param(12) : param(13);
    return unit * ceil(vec2(param(0), param(1)) / cell);
#else
    return vec2(unit.x, 1.0 - unit.y) * vec2(param(0), param(1));
#endif
}

void copyParams() {
    for (int i = 0; i < 18; ++i) frameParams[i] = P[i];
    if (slot == 0) {
        for (int k = 0; k < 28; ++k) frameParams[(42 + k) >> 2][(42 + k) & 3] = param(14 + k);
        frameParams[3][1] = param(12);
        frameParams[1][2] = param(9);
        frameParams[1][3] = param(10);
        frameParams[2][0] = param(11);
        frameParams[0][3] = 1.0;
    }
}

void main() {
    for (int v = 0; v < 3; ++v) {
        gl_Position = gl_in[v].gl_Position;
        targetPixel = pixelOf(gl_Position);
        copyParams();
        EmitVertex();
    }
    EndPrimitive();
}
