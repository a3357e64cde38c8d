// Nova: a star bursting; a hot core, long uneven spikes, a four-point flare
// and a shock shell.
float fieldNova(Frame f) {
    vec2 d = (f.uv - f.focus) / f.scale;
    float r = length(d);
    // Warp curls the spikes round the core.
    vec2 dir = rotation(f.warp * 0.5 * r) * d / max(r, 1e-4);
    float angle = atan(d.y, d.x) + f.rnd.x;
    vec2 drift = orbitAt(f.t, 0.25, 0.5);
    float spikes = pow(sat(0.55 + 1.1 * gnoise(dir * 7.0 + f.shift + drift)), 5.0);
    spikes += 0.5 * pow(sat(0.5 + gnoise(dir * 17.0 - f.shift - drift)), 6.0);
    float reach = exp(-r * (2.6 - 0.5 * sat(f.warp * 0.5)));
    float cross = pow(abs(cos(2.0 * angle)), 90.0) * exp(-r * 2.0);
    float core = exp(-r * 16.0) + 0.45 * exp(-r * 4.5);
    float shell = 0.4 + 0.04 * sin(f.t * 0.5) + 0.03 * f.warp * gnoise(dir * 3.0 + drift);
    float ring = exp(-pow((r - shell) / 0.02, 2.0)) * 0.35 * (0.6 + 0.4 * spikes);
    return sat(0.03 + 0.16 * exp(-r * 1.5) + core + spikes * reach * 0.9 + cross * 0.6 + ring);
}
