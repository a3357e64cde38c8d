// Aurora: tall curtains of light hanging over a dark sky. Each curtain's hem
// undulates strongly across the sky; fine rays run up its whole height; it is
// brightest just above the hem and fades upward; where the sheet turns
// edge-on to us its light gathers into a brighter fold.
float fieldAurora(Frame f) {
    vec2 q = f.uv / f.scale;
    float v = 0.0;
    for (int i = 0; i < 2; ++i) {
        float fi = float(i);
        vec4 h = hash41(f.seed * 7.0 + fi);
        vec2 sway = orbitAt(f.t, 0.25 * (fi + 1.0), 0.5);
        // The hem: one broad swing and a livelier ripple, both drifting.
        float x = q.x + (h.x - 0.5) * 3.0;
        float wobble = gnoise(vec2(x * 1.3 + fi * 11.0, 0.0) + sway);
        float hem = -0.28 + 0.28 * fi - 0.1 * f.rnd.y
                  + (0.17 + 0.05 * f.warp) * sin(x * (1.6 + 0.6 * h.y) + h.z * TAU + f.t * 0.25)
                  + (0.08 + 0.05 * f.warp) * wobble;
        float above = q.y - hem;
        // Along the sheet: the curtain's own coordinate, which folds back on
        // itself where its run across the sky (1 + k cos) nears zero.
        float s = x * (2.6 + 1.2 * h.w) + 2.0 * wobble;
        float run = abs(1.0 + 0.8 * cos(s));
        float fold = 0.55 + 0.45 * (0.25 / (0.25 + run));
        // Rays follow the sheet, slowly shimmering, and reach the top.
        float ray = gnoise(vec2(s * 3.2, 0.05 * above) + fi * 17.0 - sway.yx);
        float rays = sat(0.62 + 1.1 * ray);
        // Sharp lower edge, a bright band at the hem, a tall fade above it.
        float tall = 0.32 + 0.24 * h.x + 0.24 * sat(wobble + 0.5);
        float rise = smoothstep(-0.03, 0.01, above);
        float lightAt = rise * (0.3 * exp(-max(above, 0.0) * 14.0) + exp(-max(above, 0.0) / tall));
        v += lightAt * rays * fold * (1.0 - 0.3 * fi);
    }
    return sat(1.1 * v - 0.06);
}
