// The per-frame parameter block: 70 floats in std140 vec4s (float i is
// P[i >> 2][i & 3]). Indices: 0 width, 1 height, 2 phase, 3 blend, 4 reference
// width, 5 handle edge (1 right), 6-8 look B photo width, height, present,
// 9-11 look A photo, 12 cell size A, 13 cell size B, 14-41 look A, 42-69 look B.
//
// The block is read once per triangle, by the geometry stage (params.geom),
// and reaches the fragment stage as flat inputs. Software GL (llvmpipe) turns
// every uniform-buffer read in a fragment shader into a per-pixel gather, while
// a flat input costs about one register load per block of pixels.
#ifdef PARAMS_GEOMETRY
layout(std140) uniform Params { vec4 P[18]; };
flat out vec4 frameParams[18];
float param(int i) { return P[i >> 2][i & 3]; }
#else
flat in vec4 frameParams[18];
float param(int i) { return frameParams[i >> 2][i & 3]; }

// The centre of the fragment's pixel: as gl_FragCoord.xy with the top-left
// origin in the main pass, with row 0 first in the field pass. Interpolated
// from the geometry stage and snapped to the pixel centre, which is exact and
// spares the per-pixel read of the window transform that gl_FragCoord costs.
noperspective in vec2 targetPixel;
vec2 pixelCentre() { return floor(targetPixel) + 0.5; }
#endif

// Float k of the 28-float look block that starts at `base`.
float lookParam(int base, int k) { return param(base + k); }
