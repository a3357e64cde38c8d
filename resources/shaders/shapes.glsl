// Small shape, motion and line helpers shared by the patterns.

mat2 rotation(float a) {
    float c = cos(a);
    float s = sin(a);
    return mat2(c, s, -s, c);
}

float sat(float x) { return clamp(x, 0.0, 1.0); }

// A point that goes round a circle once every TAU / rate of phase. Rates are
// multiples of 1/1024, so the motion repeats exactly at the phase's wrap.
vec2 orbitAt(float t, float rate, float radius) { return radius * vec2(cos(t * rate), sin(t * rate)); }

// Whole cycles of a motion at `rate` (a multiple of 1/1024): its fract repeats
// at the phase's wrap.
float cycles(float t, float rate) { return t * rate / TAU; }

// Weights for two copies of a one-way scroll half a cycle apart: each copy
// fades out just before it jumps back, so endless drifting stays seamless.
vec2 crossfadeWeights(float cyc) {
    float a = fract(cyc);
    float wa = 1.0 - abs(2.0 * a - 1.0);
    return vec2(wa, 1.0 - wa);
}

// How fast v changes per uv unit, from the difference to neighbouring samples.
float slopeOf(float v, float px) { return max(fwidth(v), 1e-6) / px; }

// A soft line of width widthUv at distance d (uv units), at least one sample
// wide and eased over at least one sample, so moving lines never flicker.
float softLine(float d, float widthUv, float px) {
    float w = max(widthUv, px);
    float ease = max(0.5 * w, px);
    return 1.0 - smoothstep(w - ease, w, abs(d));
}

// Brightness of the zero set of a continuous v, drawn as a line widthUv wide.
float isoLine(float v, float widthUv, float px) { return softLine(v / slopeOf(v, px), widthUv, px); }

// A soft-edged disc: 1 inside radius r, 0 outside, eased over `soft`.
float disc(float d, float r, float soft) { return 1.0 - smoothstep(r - soft, r + soft, d); }
