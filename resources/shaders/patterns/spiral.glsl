// Spiral: a galaxy; two dusty arms winding out of a bright core across dark
// space. Space stays on the darkest tone, with a few single-cell stars; the
// arms and the core carry the rest of the range.
float fieldSpiral(Frame f) {
    vec2 d = (f.uv - f.focus) / f.scale;
    d.y /= 0.75;
    float r = max(length(d), 1e-3);
    float angle = atan(d.y, d.x);
    float pitch = 2.4 + 0.8 * f.warp;
    float dust = fbm3(d * 5.0 + f.shift + orbitAt(f.t, 0.25, 0.3));
    float arms = 0.5 + 0.5 * cos(2.0 * (angle - log(r) * pitch) - f.t * 0.5 + f.rnd.x * TAU + 0.6 * dust);
    arms = smoothstep(0.25, 1.0, arms) * (0.75 + 0.45 * dust);
    // The disk of the galaxy: arms fade out towards its edge, and its centre
    // swells into a bulge.
    float disk = exp(-r * 1.5) * smoothstep(1.25, 0.5, r);
    float bulge = exp(-r * 7.0);
    float stars = step(0.99, hash21(floor(d * 60.0) + f.seed)) * (0.45 + 0.3 * hash21(floor(d * 60.0) - f.seed));
    return sat(max(arms * disk * 1.5 + bulge * 0.95 - 0.05, stars));
}
