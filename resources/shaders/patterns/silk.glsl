// Silk: satin draped in broad curving folds; a sheen glides along each fold
// where its flank turns to the light, and the valleys sink into soft shadow.
float fieldSilk(Frame f) {
    vec2 p = rotation(f.rnd.x * PI) * (f.uv / f.scale);
    vec2 drift = orbitAt(f.t, 0.25, 0.3);
    float bend = (0.6 + 0.6 * f.warp) * fbm3(p * 0.5 + f.shift + drift);
    // The folds open and close along their length, as cloth hangs from a gather.
    float spread = exp(0.3 * sin(p.y * 0.8 + f.rnd.y * TAU));
    float phase = p.x * 8.0 / spread + bend * 1.6 + sin(f.t * 0.25) * 0.6;
    float h = sin(phase) + 0.3 * sin(2.0 * phase + 1.0 + bend);
    float slope = cos(phase) + 0.6 * cos(2.0 * phase + 1.0 + bend);
    // The flank angle that catches the light drifts along each fold, so the
    // highlight runs down it in a long streak rather than a straight stripe.
    float catchAt = 0.5 + 0.6 * sin(p.y * 1.6 + bend * 1.5 + f.t * 0.5);
    float sheen = exp(-pow((slope - catchAt) * 1.1, 2.0));
    float body = 0.5 + 0.5 * h / 1.3;
    return sat(0.04 + 0.4 * body + 0.6 * sheen * (0.35 + 0.65 * body));
}
