// Whorl: a vortex; streaks wind ever tighter toward a calm, dark eye.
float fieldWhorl(Frame f) {
    vec2 d = (f.uv - f.focus) / f.scale;
    float r = max(length(d), 1e-4);
    float angle = atan(d.y, d.x);
    float turbulence = fbm3(d * 3.0 + f.shift + orbitAt(f.t, 0.25, 0.4));
    float twist = (0.55 + 0.25 * f.warp) / (r + 0.12) + 0.6 * f.warp * turbulence;
    float arms = sin(7.0 * (angle + twist) + f.t * 1.75 + f.rnd.x * TAU);
    float eye = smoothstep(0.04, 0.3, r);
    float fade = 1.0 - 0.45 * sat(r - 0.3);
    return sat((0.5 + 0.45 * arms) * eye * fade + 0.06);
}
