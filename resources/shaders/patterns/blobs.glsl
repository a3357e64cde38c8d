// Blobs: metaballs; six soft balls drifting on looping paths merge where they
// meet.
float fieldBlobs(Frame f) {
    vec2 q = f.uv;
    q += f.warp * 0.06 * vec2(gnoise(q * 4.0 + f.shift), gnoise(q * 4.0 - f.shift));
    float field = 0.0;
    for (int i = 0; i < 6; ++i) {
        vec4 h = hash41(f.seed * 23.0 + float(i));
        vec2 home = (h.xy * 2.0 - 1.0) * vec2(0.6, 0.35);
        vec2 c = home + vec2(0.3 * sin(f.t * 0.25 * float(1 + i % 3) + h.z * TAU),
                             0.2 * cos(f.t * 0.25 * float(1 + (i + 1) % 2) + h.w * TAU));
        float radius = (0.15 + 0.08 * h.z) * f.scale;
        vec2 d = q - c;
        field += radius * radius / (dot(d, d) + 1e-4);
    }
    float inside = smoothstep(0.85, 1.1, field);
    float body = 0.45 + 0.5 * sat((field - 1.0) * 0.35);
    return sat(0.06 + 0.3 * sat(field * 0.5) * (1.0 - inside) + inside * body);
}
