// Orbit: bodies travelling round a glowing star on tilted elliptical paths,
// each trailing a fading arc.
float fieldOrbit(Frame f) {
    vec2 q = (f.uv - f.focus) / f.scale;
    float r = length(q);
    float v = 0.04 + exp(-r * 20.0) + 0.25 * exp(-r * 5.0) + 0.2 * exp(-r * 1.3);
    float tilt = (f.rnd.x - 0.5) * 1.2;
    for (int i = 0; i < 4; ++i) {
        float fi = float(i);
        vec4 h = hash41(f.seed * 13.0 + fi);
        vec2 ab = vec2(0.24 + 0.18 * fi, (0.24 + 0.18 * fi) * (0.42 + 0.12 * h.x));
        vec2 p = rotation(tilt + 0.25 * (h.y - 0.5) * f.warp) * q;
        float k = length(p / ab);
        float dist = abs(k - 1.0) / max(length(p / (ab * ab)) / max(k, 1e-4), 1e-4);
        float path = softLine(dist, 0.003, f.px) * 0.22;
        float angle = f.t * 0.25 * (4.0 - fi) + h.z * TAU;
        float at = atan(p.y / ab.y, p.x / ab.x);
        float behind = fract((angle - at) / TAU);
        float trail = softLine(dist, 0.012, f.px) * pow(1.0 - behind, 10.0) * 0.6;
        vec2 body = ab * vec2(cos(angle), sin(angle));
        float size = 0.022 + 0.014 * h.w;
        float planet = disc(length(p - body), size, 0.006) + 0.3 * exp(-length(p - body) * 25.0);
        v += path + trail + planet * 0.9;
    }
    return sat(v);
}
