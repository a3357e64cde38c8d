// Flow: bands along one direction, bent by two layers of warped noise.
float fieldFlow(Frame f) {
    vec2 q = f.uv * (1.3 / f.scale) + f.shift;
    vec2 drift = orbitAt(f.t, 0.25, 0.6);
    vec2 bend = vec2(fbm3(q + drift), fbm3(q + vec2(5.2, 1.3) - drift));
    q += (0.35 + 0.65 * f.warp) * bend;
    float a = f.rnd.x * TAU;
    float along = dot(q, vec2(cos(a), sin(a)));
    float band = along * 6.0 + 2.0 * fbm3(q * 0.7 + vec2(1.7, 9.2) + drift.yx) + f.t * 0.5;
    return 0.5 + 0.5 * sin(band);
}
