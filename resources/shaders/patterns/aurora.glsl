// Aurora: a few broad curtains of light over a dark sky. Each hangs from a
// slowly waving hem, brightest just above it and fading upward; its sheet is
// folded back and forth, and where a fold turns edge-on the light piles up
// into a brighter band.
float fieldAurora(Frame f) {
    vec2 q = f.uv / f.scale;
    float v = 0.04 + 0.08 * sat(0.5 - q.y);
    for (int i = 0; i < 3; ++i) {
        float fi = float(i);
        float x = q.x * (0.8 + 0.25 * fi) + f.rnd.x * 40.0 + fi * 3.1;
        vec2 sway = orbitAt(f.t, 0.25 * (fi + 1.0), 0.4);
        float bend = gnoise(vec2(x * 0.7, fi * 7.0) + sway);
        // The sheet's folds: it runs across the sky at 1 + k cos(fold) per
        // unit of x; where that nears zero it turns edge-on and its light piles up.
        float fold = x * (2.2 + f.rnd.y + 0.6 * fi) + 2.5 * bend;
        float along = abs(1.0 + (0.85 + 0.1 * f.warp) * cos(fold));
        float hem = -0.42 + 0.24 * fi + (0.1 + 0.1 * f.warp) * bend + 0.035 * sin(fold);
        float h = q.y - hem;
        float above = max(h, 0.0);
        float light = smoothstep(-0.035, 0.0, h) * (0.55 * exp(-above * 16.0) + exp(-above * (1.8 + 0.8 * fi)));
        float rays = sat(0.6 + 0.7 * gnoise(vec2(x * 7.0, above * 0.8 + fi * 5.0) + sway));
        v += light * rays * (0.3 / (0.3 + along)) * (0.9 - 0.2 * fi);
    }
    return sat(v);
}
