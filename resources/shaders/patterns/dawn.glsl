// Dawn: a sun rising over a sea horizon through bands of cloud, its light
// broken into a glittering column on the water.
float dawnSky(vec2 q, float horizon, vec2 sun, float radius, Frame f) {
    float above = q.y - horizon;
    float sky = 0.12 + 0.5 * exp(-max(above, 0.0) * 3.0);
    float d = length(q - sun);
    sky += 0.35 * exp(-max(d - radius, 0.0) * 5.0);
    sky = mix(sky, 1.0, disc(d, radius, 0.01));
    float bands = q.y * 9.0 + f.warp * 0.8 * sin(q.x * 2.5 + f.rnd.y * TAU);
    float cloud = smoothstep(0.35 - 0.15 * f.warp, 0.75 - 0.15 * f.warp, fbm3(vec2(q.x * 1.4, bands) + f.shift + orbitAt(f.t, 0.25, 0.5)));
    return sky * (1.0 - 0.45 * cloud * smoothstep(horizon, horizon + 0.1, q.y));
}

float fieldDawn(Frame f) {
    vec2 q = f.uv / f.scale;
    float horizon = -0.12 + 0.1 * (f.rnd.x - 0.5);
    float radius = 0.17;
    vec2 sun = vec2(f.focus.x * 1.5, horizon + 0.05 + 0.05 * sin(f.t * 0.25));
    if (q.y >= horizon) return sat(dawnSky(q, horizon, sun, radius, f));
    float depth = horizon - q.y;
    float wave = sin(q.x * 30.0 / (depth + 0.05) * 0.1 + depth * 140.0 - f.t) * (0.3 + 0.6 * f.warp) * 0.03;
    vec2 mirrored = vec2(q.x + wave, horizon + depth * 1.4);
    float water = dawnSky(mirrored, horizon, sun, radius, f) * 0.6;
    float glitter = smoothstep(0.0, 0.5, sin(depth * 180.0 + gnoise(vec2(q.x * 25.0, depth * 40.0) + f.shift) * 4.0 - f.t * 2.0));
    water += 0.25 * glitter * exp(-abs(q.x - sun.x) * 8.0) * exp(-depth * 2.0);
    return sat(water);
}
