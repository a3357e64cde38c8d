// Water: caustics; two drifting layers of light focused into a bright, wobbling
// web on the floor of a pool.
float causticLayer(vec2 q, float t, float rate, float seed) {
    vec2 base = floor(q);
    float f1 = 8.0;
    float f2 = 8.0;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            vec2 cell = base + vec2(float(i), float(j));
            vec2 h = hash22(cell + seed);
            vec2 point = cell + 0.5 + 0.38 * vec2(cos(t * rate + h.x * TAU), sin(t * rate + h.y * TAU));
            float d = length(q - point);
            f2 = min(f2, max(d, f1));
            f1 = min(f1, d);
        }
    }
    return exp(-(f2 - f1) * 7.0);
}

float fieldWater(Frame f) {
    vec2 q = f.uv * (2.3 / f.scale) + f.shift;
    q += (0.15 + 0.2 * f.warp) * vec2(sin(q.y * 1.7 + f.t * 0.5), sin(q.x * 1.5 - f.t * 0.5));
    float web = causticLayer(q, f.t, 0.5, f.seed);
    web += 0.45 * causticLayer(rotation(0.7) * q * 1.6 + 3.3, f.t, -0.75, f.seed + 17.0);
    float floorTone = 0.18 + 0.1 * gnoise(f.uv * 2.0 + f.shift);
    return sat(floorTone + 0.75 * web * web);
}
