// Ribbon: a band flowing across the frame, twisting so that it narrows to an
// edge and shows its other face.
float fieldRibbon(Frame f) {
    vec2 q = f.uv / f.scale;
    float v = 0.06 + 0.14 * sat(0.6 - q.y);
    for (int i = 1; i >= 0; --i) {
        vec4 h = hash41(f.seed * 3.0 + float(i));
        float x = q.x;
        float centre = (0.22 + 0.05 * f.warp) * sin(x * 1.7 + h.x * TAU + f.t * 0.5)
                     + 0.06 * (1.0 + f.warp) * sin(x * 3.3 - f.t * 0.25 + h.y * TAU)
                     + (h.z - 0.5) * 0.3 - 0.25 * float(i) + 0.12;
        float twist = x * (1.6 + 0.4 * f.warp) + h.w * TAU + f.t * 0.5;
        float width = (0.15 - 0.06 * float(i)) * abs(cos(twist)) + 0.006;
        float across = (q.y - centre) / width;
        float edge = max(0.15, 1.5 * f.px / width);
        float inside = 1.0 - smoothstep(1.0 - edge, 1.0, abs(across));
        float face = smoothstep(-0.2, 0.2, cos(twist));
        float light = mix(0.3 + 0.15 * sin(twist), 0.6 + 0.35 * sin(twist), face);
        light += 0.12 * across * (2.0 * face - 1.0);
        float shadow = exp(-abs(q.y - centre + 0.05) * 12.0) * 0.12;
        v = mix(v + shadow, light * (1.0 - 0.25 * float(i)), inside);
    }
    return sat(v);
}
