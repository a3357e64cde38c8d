// Neuro: a network of glowing filaments branching between bright cell bodies.
float fieldNeuro(Frame f) {
    vec2 q = f.uv * (1.6 / f.scale) + f.shift;
    vec2 drift = orbitAt(f.t, 0.25, 0.35);
    q += (0.3 + 0.4 * f.warp) * vec2(gnoise(q * 0.8 + drift), gnoise(q * 0.8 + 6.1 - drift));
    float n1 = gnoise(q * 1.8 + drift * 0.5);
    float n2 = gnoise(q * 4.3 - drift + 2.7);
    float trunk = isoLine(n1, 0.008, f.px);
    float fine = isoLine(n2, 0.004, f.px) * smoothstep(0.25, 0.0, abs(n1));
    float glow = exp(-abs(n1) * 18.0) * 0.3 + exp(-abs(n1) * 4.0) * 0.15;
    vec2 cell = floor(q * 1.8);
    vec2 soma = (cell + 0.2 + 0.6 * hash22(cell)) / 1.8;
    float body = disc(length(q - soma), 0.05, 0.03) * smoothstep(0.2, 0.0, abs(gnoise(soma * 1.8 + drift * 0.5)));
    return sat(0.04 + trunk * 0.85 + fine * 0.45 + glow + body);
}
