// Hashes and noise for the patterns. Integer hashes keep lattice noise free of
// the patterns that sin-based hashes show on large coordinates.

const float PI = 3.14159265;
const float TAU = 6.28318531;

uint hashU(uint x) {
    x ^= x >> 16u;
    x *= 0x7feb352du;
    x ^= x >> 15u;
    x *= 0x846ca68bu;
    x ^= x >> 16u;
    return x;
}

uint hashU(uvec2 v) { return hashU(v.x ^ hashU(v.y + 0x9e3779b9u)); }

// A lattice point (integer coordinates as floats) to 0..1.
float hash21(vec2 cell) { return float(hashU(uvec2(ivec2(cell)))) * (1.0 / 4294967296.0); }

vec2 hash22(vec2 cell) {
    uint h = hashU(uvec2(ivec2(cell)));
    return vec2(float(h & 0xffffu), float(h >> 16u)) * (1.0 / 65535.0);
}

// Four values in 0..1 from a whole number (seeds, per-item constants).
vec4 hash41(float n) {
    uint h = hashU(uint(int(n)) * 0x27d4eb2du + 0x165667b1u);
    uint g = hashU(h ^ 0x85ebca6bu);
    return vec4(float(h & 0xffffu), float(h >> 16u), float(g & 0xffffu), float(g >> 16u)) * (1.0 / 65535.0);
}

// Gradient noise, about -0.7..0.7.
float gnoise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = p - i;
    vec2 u = f * f * (3.0 - 2.0 * f);
    vec2 ga = hash22(i) * 2.0 - 1.0;
    vec2 gb = hash22(i + vec2(1.0, 0.0)) * 2.0 - 1.0;
    vec2 gc = hash22(i + vec2(0.0, 1.0)) * 2.0 - 1.0;
    vec2 gd = hash22(i + vec2(1.0, 1.0)) * 2.0 - 1.0;
    float a = dot(ga, f);
    float b = dot(gb, f - vec2(1.0, 0.0));
    float c = dot(gc, f - vec2(0.0, 1.0));
    float d = dot(gd, f - vec2(1.0, 1.0));
    return mix(mix(a, b, u.x), mix(c, d, u.x), u.y);
}

// Value noise, 0..1.
float vnoise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = p - i;
    vec2 u = f * f * (3.0 - 2.0 * f);
    float a = hash21(i);
    float b = hash21(i + vec2(1.0, 0.0));
    float c = hash21(i + vec2(0.0, 1.0));
    float d = hash21(i + vec2(1.0, 1.0));
    return mix(mix(a, b, u.x), mix(c, d, u.x), u.y);
}

// Each octave doubles the frequency and turns the lattice, so no grid shows.
const mat2 OCTAVE = mat2(1.6, 1.2, -1.2, 1.6);

// Fractal gradient noise of a few octaves, about -0.8..0.8.
float fbm(vec2 p, int octaves) {
    float sum = 0.0;
    float amp = 0.5;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * gnoise(p);
        p = OCTAVE * p + vec2(17.3, 5.1);
        amp *= 0.5;
    }
    return sum * 1.4 / (1.0 - amp * 2.0);
}

float fbm3(vec2 p) { return fbm(p, 3); }
float fbm4(vec2 p) { return fbm(p, 4); }
