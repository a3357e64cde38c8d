// Ribbon: bands flowing across a dark ground, twisting so that each narrows
// to an edge and turns its other face. The ground stays on the darkest tone;
// the bands carry the whole range, the lit face bright, the far face dimmer.
float fieldRibbon(Frame f) {
    vec2 q = f.uv / f.scale;
    float v = 0.0;
    for (int i = 1; i >= 0; --i) {
        vec4 h = hash41(f.seed * 3.0 + float(i));
        float x = q.x;
        float centre = (0.22 + 0.05 * f.warp) * sin(x * 1.7 + h.x * TAU + f.t * 0.5)
                     + 0.06 * (1.0 + f.warp) * sin(x * 3.3 - f.t * 0.25 + h.y * TAU)
                     + (h.z - 0.5) * 0.3 - 0.25 * float(i) + 0.12;
        float twist = x * (1.6 + 0.4 * f.warp) + h.w * TAU + f.t * 0.5;
        float width = (0.2 - 0.06 * float(i)) * abs(cos(twist)) + 0.008;
        float across = (q.y - centre) / width;
        float edge = max(0.12, 1.5 * f.px / width);
        float inside = 1.0 - smoothstep(1.0 - edge, 1.0, abs(across));
        float face = smoothstep(-0.2, 0.2, cos(twist));
        // Light glides along the band as it turns; across it the band curves.
        float turn = 0.5 + 0.5 * sin(twist);
        float light = mix(0.28 + 0.22 * turn, 0.55 + 0.45 * turn, face);
        light *= 1.0 - 0.18 * across * across;
        light += 0.1 * across * (2.0 * face - 1.0);
        v = mix(v, light * (1.0 - 0.2 * float(i)), inside);
    }
    return sat(v);
}
