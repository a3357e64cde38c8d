// Ripple: rings spreading from three drop points and interfering.
float fieldRipple(Frame f) {
    vec2 q = f.uv / f.scale;
    float sum = 0.0;
    for (int i = 0; i < 3; ++i) {
        vec4 h = hash41(f.seed * 5.0 + float(i));
        vec2 c = (h.xy * 2.0 - 1.0) * vec2(0.7, 0.45);
        float d = length(q - c);
        d += f.warp * 0.025 * gnoise(q * 5.0 + f.shift + float(i) * 3.7);
        float amp = (1.0 - 0.25 * float(i)) / (1.0 + d * 2.5);
        sum += amp * sin(d * 40.0 - f.t * 2.0 + h.z * TAU);
    }
    return 0.5 + 0.42 * sum;
}
