// Swell: long ocean swells rolling toward the viewer under a pale sky, closing
// up toward the horizon.
float fieldSwell(Frame f) {
    vec2 q = f.uv / f.scale;
    float horizon = 0.3 + 0.1 * (f.rnd.x - 0.5);
    if (q.y > horizon) return 0.62 + 0.33 * exp(-(q.y - horizon) * 4.0);
    float depth = 2.0 / (horizon - q.y + 0.03);
    vec2 world = vec2(q.x * depth, depth);
    float slope = 0.0;
    float height = 0.0;
    for (int i = 0; i < 4; ++i) {
        float fi = float(i);
        vec4 h = hash41(f.seed * 19.0 + fi);
        float angle = (h.x - 0.5) * (0.2 + 0.5 * f.warp);
        vec2 k = vec2(sin(angle), cos(angle)) * (2.5 + 1.2 * fi);
        float ph = dot(world, k) + f.t * (1.0 + 0.5 * fi) + h.y * TAU;
        float amp = 1.0 / (1.0 + fi);
        height += amp * sin(ph);
        slope += amp * k.y * cos(ph);
    }
    float fade = exp(-depth * 0.05);
    float crest = pow(sat(0.5 + 0.5 * height / 1.6), 3.0);
    float sea = 0.22 + fade * (0.3 * slope / (1.0 + abs(slope)) + 0.45 * crest);
    sea = mix(sea, 0.55, 1.0 - fade);
    return sat(sea);
}
