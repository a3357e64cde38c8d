// What every pattern gets: a resolution-independent position, the phase and
// the look's shape settings.

struct Frame {
    vec2 uv;     // centred, y up; the target's larger side spans -1..1
    vec2 extent; // half size of the target in uv (1 on the larger side)
    float t;     // animation phase, wraps at 2048 pi
    float scale; // feature size: above 1 is larger
    float warp;  // distortion amount, 0 = none
    float seed;  // whole seed number
    vec4 rnd;    // the seed hashed to four values in 0..1
    vec2 shift;  // a seed-dependent offset for noise domains
    vec2 focus;  // focal point for centred compositions, kept off the handle
    float px;    // size of one sample (a cell, or a pixel) in uv
};

Frame makeFrame(vec2 p, int base) {
    Frame f;
    vec2 res = max(vec2(param(0), param(1)), vec2(1.0));
    float side = max(res.x, res.y);
    f.uv = vec2(p.x - 0.5 * res.x, 0.5 * res.y - p.y) * (2.0 / side);
    f.extent = res / side;
    f.t = param(2);
    f.scale = clamp(lookParam(base, 4), 0.05, 20.0);
    f.warp = clamp(lookParam(base, 5), 0.0, 8.0);
    f.seed = floor(mod(lookParam(base, 11), 4096.0) + 0.5);
    f.rnd = hash41(f.seed);
    // Kept small: large offsets cost float precision in the noise.
    f.shift = (f.rnd.xy - 0.5) * 37.0 + (f.rnd.zw - 0.5) * 5.0;
    // The handle sits on one screen edge; lean centred subjects the other way.
    float away = param(5) > 0.5 ? -1.0 : 1.0;
    f.focus = vec2(0.08 * away, 0.0) + (f.rnd.zw - 0.5) * vec2(0.24, 0.16) * f.extent;
    float cell = base == 14 ? param(12) : param(13);
    f.px = 2.0 * max(cell, 1.0) / side;
    return f;
}
