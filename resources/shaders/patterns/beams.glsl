// Beams: straight shafts of light fanning down from a source just above the
// frame, with dark air between them. Each shaft is brightest near the source
// and fades with distance; the air outside the fan stays on the darkest tone.
float fieldBeams(Frame f) {
    vec2 q = f.uv / f.scale;
    vec2 source = vec2(f.focus.x + 0.5 * (f.rnd.x - 0.5), f.extent.y / f.scale + 0.25);
    vec2 d = q - source;
    float r = length(d);
    float angle = atan(d.x, -d.y);
    // Warp bends the shafts slightly, as through moving air.
    angle += f.warp * 0.08 * gnoise(q * 1.2 + f.shift);
    vec2 drift = orbitAt(f.t, 0.25, 0.6);
    // Broad shafts from one slow noise across the angle, sharpened so the
    // gaps between them go dark, and finer rays inside them.
    float broad = gnoise(vec2(angle * 6.0, 0.0) + f.shift + drift);
    float shafts = smoothstep(-0.22, 0.22, broad);
    float fine = 0.7 + 0.5 * gnoise(vec2(angle * 19.0, 3.0) - drift);
    float cone = smoothstep(0.95, 0.55, abs(angle));
    float fall = exp(-r * 0.6);
    float glow = exp(-r * 4.0);
    return sat(shafts * fine * cone * (1.3 * fall - 0.08) + 0.7 * glow);
}
