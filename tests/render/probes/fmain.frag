#version 330 core
// Probe main pass. Row 0: the parameter block, float i in pixels 2i (low 16
// bits) and 2i + 1 (high 16 bits) as red + 256 green. Row 1: for unit u, the
// bound texture's width and height in pixels 2u and 2u + 1, and its first
// texel's red channel (0..255) in pixel 10 + u. Other rows: red on the top
// half, blue on the bottom half, green in column 0.
layout(origin_upper_left) in vec4 gl_FragCoord;
#include "params.glsl"

uniform sampler2D fieldB;
uniform sampler2D glyphs;
uniform sampler2D fieldA;
uniform sampler2D photoB;
uniform sampler2D photoA;
out vec4 color;

vec4 word(uint v) { return vec4(float(v & 255u), float((v >> 8) & 255u), 0.0, 255.0) / 255.0; }

ivec2 sizeOf(int unit) {
    if (unit == 0) return textureSize(fieldB, 0);
    if (unit == 1) return textureSize(glyphs, 0);
    if (unit == 2) return textureSize(fieldA, 0);
    if (unit == 3) return textureSize(photoB, 0);
    return textureSize(photoA, 0);
}

float firstTexel(int unit) {
    if (unit == 0) return texelFetch(fieldB, ivec2(0), 0).r;
    if (unit == 1) return texelFetch(glyphs, ivec2(0), 0).r;
    if (unit == 2) return texelFetch(fieldA, ivec2(0), 0).r;
    if (unit == 3) return texelFetch(photoB, ivec2(0), 0).r;
    return texelFetch(photoA, ivec2(0), 0).r;
}

void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    if (p.y == 0) {
        uint bits = p.x < 140 ? floatBitsToUint(param(p.x / 2)) : 0u;
        color = word((p.x & 1) == 0 ? bits & 0xffffu : bits >> 16);
    } else if (p.y == 1) {
        if (p.x < 10) {
            ivec2 size = sizeOf(p.x / 2);
            color = word(uint((p.x & 1) == 0 ? size.x : size.y));
        } else if (p.x < 15) {
            color = vec4(firstTexel(p.x - 10), 0.0, 0.0, 1.0);
        } else {
            color = vec4(0.0, 0.0, 0.0, 1.0);
        }
    } else if (p.x == 0) {
        color = vec4(0.0, 1.0, 0.0, 1.0);
    } else {
        color = gl_FragCoord.y < param(1) * 0.5 ? vec4(1.0, 0.0, 0.0, 1.0) : vec4(0.0, 0.0, 1.0, 1.0);
    }
}
