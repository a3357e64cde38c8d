#version 330 core
// Probe field pass: 0.25 in look A's field, 0.75 in look B's.
#include "params.glsl"
uniform int slot;
uniform sampler2D photo;
out vec4 fieldValue;
void main() { fieldValue = vec4(slot == 0 ? 0.25 : 0.75, 0.0, 0.0, 1.0); }
