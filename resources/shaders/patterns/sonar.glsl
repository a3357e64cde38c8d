// Sonar: a scope on a dark face. A sweep turns round the centre and leaves a
// fading trail, pulses spread outwards from it, range rings and a crosshair
// mark the face, and echoes light up as the sweep passes them. The face and
// the dark around it stay on the darkest tone.
float fieldSonar(Frame f) {
    vec2 d = (f.uv - f.focus) / f.scale;
    d += f.warp * 0.05 * vec2(gnoise(d * 6.0 + f.shift), gnoise(d * 6.0 - f.shift));
    float r = length(d);
    float angle = atan(d.y, d.x);
    float reach = 1.0;
    float onFace = 1.0 - smoothstep(reach - f.px, reach, r);
    // Pulse fronts: each rises over a short distance so it glides rather than
    // steps, then fades behind itself.
    float pulse = fract(cycles(f.t, 2.0) - r * 2.2);
    float front = smoothstep(0.0, max(3.3 * f.px, 0.15), pulse);
    float rings = exp(-pulse * 9.0) * front * (1.0 - 0.5 * r);
    // The sweep: a bright leading edge and a trail over a third of a turn.
    float sweepAge = fract(cycles(f.t, 1.0) + f.rnd.x - angle / TAU);
    float sweepEdge = smoothstep(0.0, max(1.5 * f.px / (TAU * max(r, 0.01)), 0.05), sweepAge);
    float trail = sat(1.0 - sweepAge / 0.34);
    float sweep = trail * trail * sweepEdge * (0.95 - 0.35 * r);
    float grid = softLine(fract(r * 4.0 + 0.5) - 0.5, 0.004 * 4.0, f.px * 4.0) * 0.38;
    grid = max(grid, (softLine(d.x, 0.002, f.px) + softLine(d.y, 0.002, f.px)) * 0.3);
    float rim = softLine(r - reach, 0.006, f.px) * 0.6;
    vec2 blipCell = floor(d * 5.0);
    vec2 blipAt = (blipCell + 0.25 + 0.5 * hash22(blipCell + f.seed)) / 5.0;
    float blipAge = fract(cycles(f.t, 1.0) + f.rnd.x - atan(blipAt.y, blipAt.x) / TAU);
    float blip = step(0.7, hash21(blipCell - f.seed)) * disc(length(d - blipAt), 0.02, 0.006) * exp(-blipAge * 2.5) * smoothstep(0.0, 0.04, blipAge);
    float lit = max(max(sweep, rings * 0.85), max(grid, blip));
    return sat(max(lit * onFace, rim));
}
