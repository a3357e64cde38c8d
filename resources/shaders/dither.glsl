// Tone, dither and palette of one look: turns a field value into a colour.
// Needs params.glsl. A look block starts at `base`: 1 dither, 3 levels,
// 6 contrast, 7 shift, 8 grain, 9 vignette, 10 invert, 11 seed, 12 colour
// count, 13-27 five colours.

const int DITHER_SMOOTH = 0;
const int DITHER_POSTERIZE = 1;
const int DITHER_BAYER4 = 2;
const int DITHER_BAYER8 = 3;
const int DITHER_NOISE = 4;
const int DITHER_HALFTONE = 5;
const int DITHER_LINES = 6;
const int DITHER_DIAMOND = 7;
const int DITHER_ASCII = 8;
const int DITHER_BENDAY = 9;

vec3 lookColour(int base, int i) {
    int k = base + 13 + 3 * i;
    return vec3(param(k), param(k + 1), param(k + 2));
}

// A position 0..1 along the look's colours, darkest (first) to last. The two
// neighbouring colours are picked with constant indices: a computed index into
// the parameters is a per-pixel gather on software GL.
vec3 paletteRamp(int base, float x) {
    int n = int(clamp(lookParam(base, 12), 2.0, 5.0) + 0.5);
    float s = clamp(x, 0.0, 1.0) * float(n - 1);
    int i = min(int(s), n - 2);
    vec3 low = lookColour(base, 0);
    vec3 high = lookColour(base, 1);
    if (i >= 1) { low = high; high = lookColour(base, 2); }
    if (i >= 2) { low = high; high = lookColour(base, 3); }
    if (i >= 3) { low = high; high = lookColour(base, 4); }
    return mix(low, high, s - float(i));
}

float levelCount(int base) { return clamp(floor(lookParam(base, 3) + 0.5), 2.0, 64.0); }

// Colour of tone level k of L.
vec3 levelColour(int base, float k, float levels) {
    return paletteRamp(base, clamp(k, 0.0, levels - 1.0) / (levels - 1.0));
}

uint pcgHash(uint v) {
    uint state = v * 747796405u + 2891336453u;
    uint word = ((state >> ((state >> 28u) + 4u)) ^ state) * 277803737u;
    return (word >> 22u) ^ word;
}

// A well-mixed value in 0..1 per integer position and seed.
float hashNoise(vec2 position, float seed) {
    ivec2 c = ivec2(floor(position));
    uint h = pcgHash(uint(c.x) ^ pcgHash(uint(c.y) ^ pcgHash(uint(int(seed * 131.0)) + 0x9e3779b9u)));
    return float(h >> 8) * (1.0 / 16777216.0);
}

// Ordered thresholds in 0..1, centred in their steps.
float bayer2(vec2 a) {
    a = floor(a);
    return fract(dot(a, vec2(0.5, a.y * 0.75)));
}
float bayer4(vec2 a) { return bayer2(0.5 * a) * 0.25 + bayer2(a); }
float bayer8(vec2 a) { return bayer4(0.5 * a) * 0.25 + bayer2(a); }

// Contrast about the middle, shift (folded so that it has no seam), invert,
// then the vignette towards the first colour. `position` is in target pixels.
float tone(int base, float v, vec2 position) {
    v = clamp((v - 0.5) * lookParam(base, 6) + 0.5, 0.0, 1.0);
    v = 1.0 - abs(1.0 - mod(v + max(lookParam(base, 7), 0.0), 2.0));
    if (lookParam(base, 10) > 0.5) v = 1.0 - v;
    vec2 resolution = max(vec2(param(0), param(1)), vec2(1.0));
    vec2 q = (position - 0.5 * resolution) / (0.5 * resolution);
    float r = clamp(dot(q, q) * 0.5, 0.0, 1.0);
    v *= 1.0 - clamp(lookParam(base, 9), 0.0, 1.0) * r * (1.6 - 0.6 * r);
    return clamp(v, 0.0, 1.0);
}

float grain(int base, vec2 position) {
    return (hashNoise(position, lookParam(base, 11) + 17.0) - 0.5) * 2.0 * lookParam(base, 8);
}

// Ink of glyph g (0..15) at a point 0..1 inside its cell, top-left origin;
// four taps over the pixel's footprint, then a hard edge.
bool glyphInk(sampler2D glyphs, float g, vec2 local, float footprint) {
    float ink = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 tap = local + (vec2(i & 1, i >> 1) - 0.5) * 0.5 * footprint;
        tap = clamp(tap, vec2(0.5 / 48.0), vec2(1.0 - 0.5 / 48.0));
        ink += texture(glyphs, vec2((g + tap.x) / 16.0, tap.y)).r;
    }
    return ink * 0.25 > 0.5;
}

// The look's dither mode; a compile-time constant in a program built for the
// look in look B's places (DITHER).
int ditherOf(int base) {
#ifdef DITHER
    if (base == 42) return DITHER;
#endif
    return int(lookParam(base, 1) + 0.5);
}

// Whether the dither gives every cell one colour: one level of the palette per
// cell. For a look drawn in cells the field pass then stores that level in the
// cell's texel (ffield.frag), so the main pass only looks up its colour.
bool levelPerCell(int mode) {
    return mode == DITHER_POSTERIZE || mode == DITHER_BAYER4 || mode == DITHER_BAYER8 || mode == DITHER_NOISE;
}

// The level of a cell for the dithers of levelPerCell, from the field at the
// cell's centre (`cellIndex` counts cells from the top left).
float cellLevel(int base, int mode, float cellValue, vec2 cellIndex, float cell) {
    float levels = levelCount(base);
    vec2 centre = (cellIndex + 0.5) * cell;
    float v = clamp(tone(base, cellValue, centre) + grain(base, cellIndex), 0.0, 1.0);
    float x = v * (levels - 1.0);
    if (mode == DITHER_POSTERIZE) return min(floor(v * levels), levels - 1.0);
    if (mode == DITHER_BAYER4) return floor(x + bayer4(cellIndex) + 1.0 / 32.0);
    if (mode == DITHER_BAYER8) return floor(x + bayer8(cellIndex) + 1.0 / 128.0);
    return floor(x + hashNoise(cellIndex, lookParam(base, 11)));
}

// The colour of one pixel. `cellValue` is the field at the cell's centre,
// `smoothValue` interpolated at the pixel, `cell` the cell size in pixels.
vec3 ditherColor(int base, float cellValue, float smoothValue, vec2 pixel, float cell, sampler2D glyphs) {
    int mode = ditherOf(base);
    if (mode == DITHER_SMOOTH) {
        float v = tone(base, smoothValue, pixel) + grain(base, pixel);
        return paletteRamp(base, v);
    }

    float levels = levelCount(base);
    vec2 cellIndex = floor(pixel / cell);
    if (levelPerCell(mode)) return levelColour(base, cellLevel(base, mode, cellValue, cellIndex, cell), levels);

    vec2 centre = (cellIndex + 0.5) * cell;
    vec2 local = (pixel - cellIndex * cell) / cell;  // 0..1 inside the cell

    if (mode == DITHER_BENDAY) {
        // A screen of dots at 45 degrees, finer than the cells, growing with
        // the tone between two levels of colour.
        float v = clamp(tone(base, smoothValue, pixel) + grain(base, cellIndex), 0.0, 1.0);
        float x = v * (levels - 1.0);
        float k = min(floor(x), levels - 2.0);
        float f = x - k;
        float pitch = max(cell * 0.75, 2.0);
        vec2 rotated = mat2(0.70710678, -0.70710678, 0.70710678, 0.70710678) * pixel / pitch;
        float d = length(fract(rotated) - 0.5);
        float radius = 0.72 * sqrt(f);
        return levelColour(base, d < radius ? k + 1.0 : k, levels);
    }

    float v = clamp(tone(base, cellValue, centre) + grain(base, cellIndex), 0.0, 1.0);
    float x = v * (levels - 1.0);
    float k = min(floor(x), levels - 2.0);
    float f = x - k;

    if (mode == DITHER_HALFTONE) {
        // One round dot per cell, its area following the tone.
        float radius = 0.7071 * sqrt(f);
        return levelColour(base, length(local - 0.5) < radius ? k + 1.0 : k, levels);
    }
    if (mode == DITHER_LINES) return levelColour(base, abs(local.y - 0.5) * 2.0 < f ? k + 1.0 : k, levels);
    if (mode == DITHER_DIAMOND) {
        vec2 d = abs(local - 0.5);
        return levelColour(base, d.x + d.y < f ? k + 1.0 : k, levels);
    }
    if (mode == DITHER_ASCII) {
        // Denser glyphs for brighter cells, inked in the next level's colour
        // over the cell's own level.
        float glyph = clamp(floor(v * 16.0), 0.0, 15.0);
        return levelColour(base, glyphInk(glyphs, glyph, local, 1.0 / cell) ? k + 1.0 : k, levels);
    }
    return levelColour(base, floor(x + 0.5), levels);
}

// The colour of a pixel of a look drawn in cells whose field holds the cell's
// level (levelPerCell).
vec3 cellLevelColour(int base, float level) { return levelColour(base, level, levelCount(base)); }
