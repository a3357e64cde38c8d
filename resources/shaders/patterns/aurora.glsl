// Aurora: curtains of light hanging over a dark sky, their lower hems waving
// and their light streaked into vertical rays.
float fieldAurora(Frame f) {
    vec2 q = f.uv / f.scale;
    float v = 0.06 + 0.12 * sat(0.7 - q.y);
    for (int i = 0; i < 3; ++i) {
        float fi = float(i);
        float x = q.x * (1.0 + 0.35 * fi) + f.rnd.x * 40.0 + fi * 3.1;
        vec2 sway = orbitAt(f.t, 0.25 * (fi + 1.0), 0.5);
        float hem = -0.3 + 0.2 * fi + (0.16 + 0.12 * f.warp) * 1.4 * gnoise(vec2(x * 0.9, fi * 7.0) + sway);
        float h = q.y - hem;
        float curtain = smoothstep(-0.03, 0.02, h) * exp(-max(h, 0.0) * (3.0 + fi));
        float rays = 0.35 + 0.9 * gnoise(vec2(x * 13.0, h * 0.8 + fi * 5.0) + sway * 2.0);
        v += curtain * sat(rays) * (0.85 - 0.2 * fi);
    }
    return sat(v);
}
