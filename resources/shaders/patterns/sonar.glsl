// Sonar: pulses expanding from one point, a sweep trailing round it, range
// rings and a few echoes that light up as the sweep passes.
float fieldSonar(Frame f) {
    vec2 d = (f.uv - f.focus) / f.scale;
    d += f.warp * 0.05 * vec2(gnoise(d * 6.0 + f.shift), gnoise(d * 6.0 - f.shift));
    float r = length(d);
    float angle = atan(d.y, d.x);
    float pulse = fract(cycles(f.t, 2.0) - r * 2.2);
    // Each front rises over a short distance so it glides rather than steps.
    float front = smoothstep(0.0, max(3.3 * f.px, 0.15), pulse);
    float rings = exp(-pulse * 7.0) * front * exp(-r * 0.9);
    float sweepAge = fract(cycles(f.t, 1.0) + f.rnd.x - angle / TAU);
    float sweepEdge = smoothstep(0.0, max(1.5 * f.px / (TAU * max(r, 0.01)), 0.04), sweepAge);
    float sweep = pow(1.0 - sweepAge, 3.0) * sweepEdge * 0.5 * smoothstep(1.3, 0.2, r);
    float grid = softLine(fract(r * 4.0 + 0.5) - 0.5, 0.012 * 4.0, f.px * 4.0) * 0.12;
    grid += (softLine(d.x, 0.004, f.px) + softLine(d.y, 0.004, f.px)) * 0.08;
    vec2 blipCell = floor(d * 5.0);
    vec2 blipAt = (blipCell + 0.25 + 0.5 * hash22(blipCell + f.seed)) / 5.0;
    float blipAge = fract(cycles(f.t, 1.0) + f.rnd.x - atan(blipAt.y, blipAt.x) / TAU);
    float blip = step(0.7, hash21(blipCell - f.seed)) * disc(length(d - blipAt), 0.018, 0.008) * exp(-blipAge * 3.0) * smoothstep(0.0, 0.03, blipAge);
    // The scope's face glows faintly towards the centre, so the ground between
    // pulses is a gradient rather than one flat colour.
    float face = 0.06 + 0.2 * smoothstep(1.5, 0.0, r);
    return sat(face + rings * 0.75 + sweep + grid + blip * 0.8);
}
