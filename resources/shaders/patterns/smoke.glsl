// Smoke: wisps rising from a source below. The noise is stretched upward, so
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
    // Wisps are the thin ridges of the field, soft haze fills between them.
    float strands = 1.0 - smoothstep(0.0, 0.06 + 0.05 * height, abs(n));
    float haze = smoothstep(-0.3, 0.5, n);
    float thin = exp(-height * 0.9);
    return sat(0.05 + 0.1 * sat(0.5 - height) + column * thin * (0.9 * strands + 0.15 * haze));
}
