// Smoke: wisps rising from a source below, over dark air. The noise is stretched upward, so
// near the source the smoke streams in strands; the swirl grows with height,
// so higher up the strands curl over, spread and thin out.
float smokeField(vec2 q, float height, float lift, Frame f) {
    vec2 p = vec2(q.x * 3.6, q.y * 1.3 - lift) + f.shift;
    float swirl = (0.35 + 0.45 * f.warp) * (0.1 + 1.2 * height);
    p += swirl * vec2(gnoise(p * 0.8 + 3.3), gnoise(p * 0.8 - 1.7));
    return fbm3(p);
}

float fieldSmoke(Frame f) {
    vec2 q = f.uv / f.scale;
    float height = q.y + f.extent.y / f.scale;
    float cyc = cycles(f.t, 0.5);
    vec2 w = crossfadeWeights(cyc);
    float rise = 2.0;
    float n = w.x * smokeField(q, height, fract(cyc) * rise, f) + w.y * smokeField(q, height, fract(cyc + 0.5) * rise, f);
    n /= sqrt(w.x * w.x + w.y * w.y);
    // The plume: narrow at the source, wider and leaning as it climbs.
    float centre = f.focus.x + (0.1 + 0.08 * f.warp) * sin(height * 2.1 + f.t * 0.5) * height;
    float width = 0.15 + 0.55 * height;
    float column = exp(-pow((q.x - centre) / width, 2.0));
    // Wisps are the ridges of the field, a softer body of smoke fills between
    // them; the air around the plume stays on the darkest tone.
    float strands = 1.0 - smoothstep(0.0, 0.1 + 0.07 * height, abs(n));
    float body = smoothstep(-0.3, 0.45, n);
    float thin = exp(-height * 0.55);
    return sat(column * thin * (0.8 * strands + 0.45 * body) * 1.15 - 0.04);
}
