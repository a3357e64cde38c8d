// Curtain: heavy cloth hanging in vertical folds, gathered at the top and
// swaying more toward the hem.
float fieldCurtain(Frame f) {
    vec2 q = f.uv / f.scale;
    float hang = sat(0.6 - q.y * 0.8);
    float h = 0.0;
    float slope = 0.0;
    for (int i = 0; i < 4; ++i) {
        float fi = float(i);
        vec4 r = hash41(f.seed * 11.0 + fi);
        float k = 6.0 + 5.0 * r.x + 2.5 * fi;
        float sway = (0.2 + 0.5 * f.warp) * hang * sin(f.t * 0.25 * (fi + 1.0) + r.y * TAU) / (1.0 + fi);
        float ph = q.x * k + r.z * TAU + sway + 0.8 * f.warp * q.y * (r.w - 0.5);
        float amp = 1.0 / (1.0 + 0.8 * fi);
        h += amp * sin(ph);
        slope += amp * k * cos(ph);
    }
    float lit = -slope * 0.05 / sqrt(1.0 + slope * slope * 0.0025);
    float valley = 0.12 * h;
    float pelmet = smoothstep(f.extent.y / f.scale - 0.25, f.extent.y / f.scale, q.y) * 0.3;
    return sat(0.42 + 0.42 * lit + valley - pelmet);
}
