// Fluted: reeded glass in front of a few bold shapes. Each vertical flute
// shows a squeezed, mirrored slice of what lies behind it, so every outline
// breaks into a staircase of repeats; the flutes are rounded, with a bright
// rim on their lit side and a dark groove between them.
float flutedScene(vec2 p, Frame f) {
    float v = 0.22 + 0.3 * sat(0.5 + 0.6 * p.y + 0.2 * p.x);
    for (int i = 0; i < 4; ++i) {
        vec4 h = hash41(f.seed * 29.0 + float(i));
        vec2 c = (h.xy * 2.0 - 1.0) * vec2(0.7, 0.4) + orbitAt(f.t + h.z * TAU, 0.25 * float(1 + i % 2), 0.15);
        float r = 0.16 + 0.16 * h.z;
        float body = disc(length(p - c), r, 0.015);
        v = mix(v, (h.w > 0.35 ? 0.7 + 0.3 * h.w : 0.06) + 0.12 * (p.y - c.y) / r, body);
    }
    return v;
}

float fieldFluted(Frame f) {
    vec2 q = f.uv;
    float pitch = 0.12 * f.scale;
    float slot = floor(q.x / pitch);
    float x = fract(q.x / pitch) - 0.5;
    // Each flute takes in a wider strip than itself and turns it round.
    float lens = 1.8 + 0.6 * f.warp;
    vec2 behind = vec2((slot + 0.5) * pitch - x * pitch * lens, q.y + 0.05 * f.warp * (x * x - 0.08));
    float v = flutedScene(behind, f);
    float roundness = 0.72 + 0.28 * cos(PI * x);
    float rimAt = 0.28 * pitch;
    float rim = softLine(x * pitch + rimAt, 0.05 * pitch, f.px) * 0.35;
    float groove = softLine((0.5 - abs(x)) * pitch, 0.05 * pitch, f.px) * 0.6;
    return sat(v * roundness + rim - groove * v);
}
