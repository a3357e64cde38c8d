// Spiral: a galaxy; two dusty arms winding out of a bright core.
float fieldSpiral(Frame f) {
    vec2 d = (f.uv - f.focus) / f.scale;
    d.y /= 0.8;
    float r = max(length(d), 1e-3);
    float angle = atan(d.y, d.x);
    float pitch = 2.4 + 0.8 * f.warp;
    float dust = fbm3(d * 5.0 + f.shift + orbitAt(f.t, 0.25, 0.3));
    float arms = 0.5 + 0.5 * cos(2.0 * (angle - log(r) * pitch) - f.t * 0.5 + f.rnd.x * TAU + 0.6 * dust);
    arms = pow(arms, 3.0) * (0.7 + 0.5 * dust);
    float disk = exp(-r * 2.2);
    float core = exp(-r * 11.0);
    float stars = step(0.965, hash21(floor(d * 60.0) + f.seed)) * 0.3 * disk;
    return sat(0.04 + arms * disk * 1.1 + core * 0.9 + 0.22 * exp(-r * 1.2) + stars);
}
