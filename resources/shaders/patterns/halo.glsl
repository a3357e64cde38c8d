// Halo: a glowing ring round a dark disc, its corona flickering outward.
float fieldHalo(Frame f) {
    vec2 d = (f.uv - f.focus) / f.scale;
    float r = length(d);
    vec2 dir = d / max(r, 1e-4);
    vec2 drift = orbitAt(f.t, 0.25, 0.6);
    float R = 0.4 + f.warp * 0.04 * gnoise(dir * 2.5 + f.shift + drift);
    float core = exp(-pow((r - R) / 0.025, 2.0));
    float glow = exp(-abs(r - R) * 9.0) * 0.5;
    float flare = 0.5 + 0.8 * fbm3(dir * 3.0 + vec2(r * 2.0, 0.0) + f.shift - drift);
    float outside = smoothstep(R - 0.02, R + 0.02, r);
    float corona = outside * exp(-max(r - R, 0.0) * 3.5) * sat(flare) * 0.55;
    float inner = (1.0 - outside) * 0.05 * r / R;
    return sat(0.04 + core * 0.9 + glow + corona + inner);
}
