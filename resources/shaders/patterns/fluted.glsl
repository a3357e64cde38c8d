// Fluted: reeded glass in front of soft light. Behind the glass lie a few
// large, soft, mostly light shapes; each vertical flute shows a smooth,
// narrowed and mirrored slice of them, shaded round, with a bright rim on
// its lit side and a dark groove where it meets the next.
float flutedScene(vec2 p, Frame f) {
    float v = 0.64 + 0.1 * p.y;
    for (int i = 0; i < 4; ++i) {
        vec4 h = hash41(f.seed * 29.0 + float(i));
        vec2 c = (h.xy * 2.0 - 1.0) * vec2(0.8, 0.45) + orbitAt(f.t + h.z * TAU, 0.25 * float(1 + i % 2), 0.12);
        float r = 0.22 + 0.22 * h.z;
        float glow = 1.0 - smoothstep(0.45 * r, r, length(p - c));
        // Mostly light; one in four is a soft shadow.
        v += (h.w > 0.25 ? 0.4 : -0.36) * glow;
    }
    return v;
}

float fieldFluted(Frame f) {
    vec2 q = f.uv;
    float pitch = 0.1 * f.scale;
    float slot = floor(q.x / pitch);
    float x = fract(q.x / pitch) - 0.5;
    // Each flute takes in a wider strip than itself and turns it round.
    float lens = 1.6 + 1.2 * f.warp;
    vec2 behind = vec2((slot + 0.5) * pitch - x * pitch * lens, q.y + 0.12 * f.warp * (x * x - 0.08));
    float v = flutedScene(behind, f);
    // Round flutes: lighter across the middle, darker towards the sides.
    float shade = 0.8 + 0.2 * cos(PI * x);
    float rim = softLine(x * pitch + 0.3 * pitch, 0.04 * pitch, f.px);
    float groove = softLine((0.5 - abs(x)) * pitch, 0.04 * pitch, f.px);
    return sat(mix(v * shade + 0.25 * rim, 0.06, 0.85 * groove));
}
