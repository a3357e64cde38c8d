// Beams: shafts of light fanning down from a source just above the frame.
float fieldBeams(Frame f) {
    vec2 q = f.uv / f.scale;
    vec2 source = vec2(f.focus.x + 0.5 * (f.rnd.x - 0.5), f.extent.y / f.scale + 0.25);
    vec2 d = q - source;
    float r = length(d);
    float angle = atan(d.x, -d.y);
    angle += f.warp * 0.15 * gnoise(q * 2.0 + f.shift);
    vec2 drift = orbitAt(f.t, 0.25, 0.8);
    float rays = 0.5 + 0.9 * gnoise(vec2(angle * 9.0, 0.0) + f.shift + drift);
    rays = pow(sat(rays), 2.2) + 0.4 * pow(sat(0.5 + gnoise(vec2(angle * 23.0, 5.0) - drift)), 3.0);
    float cone = smoothstep(1.2, 0.7, abs(angle));
    float fall = exp(-r * 0.7);
    float haze = 0.05 * (0.5 + fbm3(q * 2.5 + f.shift + drift.yx));
    return sat(0.05 + haze + rays * cone * fall * 0.95 + 0.4 * exp(-r * 5.0));
}
