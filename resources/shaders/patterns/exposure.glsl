// Exposure: long-exposure light trails sweeping across in a loose bundle,
// brightening and dimming along their length.
float fieldExposure(Frame f) {
    vec2 q = f.uv / f.scale;
    float sum = 0.0;
    float bend = sin(q.x * 1.2 + f.rnd.x * TAU + 0.6 * sin(f.t * 0.25));
    float road = (0.25 + 0.08 * f.warp) * bend + (f.rnd.y - 0.5) * 0.3;
    float fan = 0.35 + 0.65 * sat(0.5 + 0.5 * q.x * (f.rnd.z > 0.5 ? 1.0 : -1.0));
    for (int i = 0; i < 7; ++i) {
        vec4 h = hash41(f.seed * 9.0 + float(i));
        float lane = (float(i) - 3.0) * 0.07 * fan;
        float wobble = 0.04 * f.warp * sin(q.x * (3.0 + 3.0 * h.x) + h.y * TAU + f.t * 0.5);
        float dy = q.y - road - lane - wobble;
        float line = softLine(dy, 0.006 + 0.01 * h.z, f.px) + 0.3 * exp(-abs(dy) * 30.0);
        float pulse = 0.55 + 0.45 * sin(q.x * (4.0 + 4.0 * h.w) + h.x * TAU - f.t * float(1 + i % 3));
        sum += line * pulse * (0.6 + 0.4 * h.z);
    }
    return sat(0.04 + 0.12 * sat(0.6 - abs(q.y - road)) + 0.1 * sat(-q.y) + 1.0 - exp(-sum * 1.3));
}
