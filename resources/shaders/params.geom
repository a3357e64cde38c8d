#version 330 core
// Passes the covering triangle through and hands the parameter block to the
// fragment stage as flat inputs (params.glsl says why), once per triangle.
//
// FIELD_PASS: the program draws the field of one look, chosen by the `slot`
// uniform (0 look A, 1 look B). Its fragment stage reads that look in look B's
// places (its block from 42, its cell size at 13, its photo at 6 to 8), so it
// indexes the block with constants only.
layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;
#define PARAMS_GEOMETRY
#include "params.glsl"

#ifdef FIELD_PASS
uniform int slot;
#endif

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
#ifdef FIELD_PASS
    if (slot == 0) {
        for (int k = 0; k < 28; ++k) frameParams[(42 + k) >> 2][(42 + k) & 3] = param(14 + k);
        frameParams[3][1] = param(12);
        frameParams[1][2] = param(9);
        frameParams[1][3] = param(10);
        frameParams[2][0] = param(11);
    }
#endif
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
