// Smoke: a plume rising from below, widening and curling as it climbs and
// thinning out toward the top.
float smokeDensity(vec2 q, float lift, Frame f) {
    vec2 p = q * 2.2 - vec2(0.0, lift) + f.shift;
    p += f.warp * 0.45 * vec2(gnoise(p * 0.9 + 3.3), gnoise(p * 0.9 - 1.7));
    return fbm3(p);
}

float fieldSmoke(Frame f) {
    vec2 q = f.uv / f.scale;
    float cyc = cycles(f.t, 0.5);
    vec2 w = crossfadeWeights(cyc);
    float rise = 2.5;
    float density = w.x * smokeDensity(q, fract(cyc) * rise, f) + w.y * smokeDensity(q, fract(cyc + 0.5) * rise, f);
    density /= sqrt(w.x * w.x + w.y * w.y);
    float height = q.y + f.extent.y;
    float width = 0.08 + 0.3 * height;
    float centre = f.focus.x + (0.12 + 0.1 * f.warp) * sin(q.y * 2.3 + f.t * 0.5) * height;
    float column = exp(-pow((q.x - centre) / width, 2.0));
    float wisps = smoothstep(-0.35, 0.6, density + 0.4 * column - 0.2);
    float thin = smoothstep(f.extent.y + 0.4, -0.2, q.y);
    return sat(0.05 + 0.15 * sat(0.4 - q.y * 0.6) + wisps * column * thin * 1.1 + 0.08 * column);
}
