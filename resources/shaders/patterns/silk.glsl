// Silk: satin draped in long curving folds; highlights ride the shoulders of
// the folds and the valleys sink into soft shadow.
float fieldSilk(Frame f) {
    vec2 q = f.uv / f.scale;
    float a = f.rnd.x * PI;
    vec2 dir = vec2(cos(a), sin(a));
    vec2 drift = orbitAt(f.t, 0.25, 0.3);
    float bend = (0.6 + 0.6 * f.warp) * fbm3(q * 0.7 + f.shift + drift);
    float phase = dot(q, dir) * 9.0 + bend * 1.8 + sin(f.t * 0.25) * 0.8;
    float h = sin(phase) + 0.35 * sin(phase * 2.3 + 1.0 + bend);
    float slope = cos(phase) + 0.8 * cos(phase * 2.3 + 1.0 + bend);
    float sheen = pow(sat(0.5 + 0.45 * slope), 5.0);
    float body = 0.5 + 0.5 * h / 1.35;
    float across = 0.75 + 0.25 * sin(dot(q, vec2(-dir.y, dir.x)) * 1.3 + bend);
    return sat(0.05 + 0.45 * body * across + 0.75 * sheen * across);
}
