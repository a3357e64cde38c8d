// Topo: a contour map. A few hills and hollows with rolling ground between
// them make a height field that runs through the whole range over the frame;
// 24 thin contour lines split it, every fifth drawn heavier, over bands
// tinted by height.
float fieldTopo(Frame f) {
    vec2 q = f.uv / f.scale;
    vec2 drift = orbitAt(f.t, 0.25, 0.12);
    // The whole map drifts slowly, hills and rolling ground together.
    vec2 n = (q + drift) * 1.3 + f.shift;
    n += f.warp * 0.25 * vec2(gnoise(n * 0.6 + 3.0), gnoise(n * 0.6 - 3.0));
    float h = 0.5 + 0.55 * fbm3(n);
    for (int i = 0; i < 3; ++i) {
        vec4 k = hash41(f.seed * 5.0 + float(i));
        vec2 c = (k.xy * 2.0 - 1.0) * f.extent * 0.8;
        float r = 0.35 + 0.3 * k.w;
        vec2 e = q + drift - c;
        h += (i == 1 ? -0.5 : 0.6) * exp(-dot(e, e) / (r * r));
    }
    // Squeezed into 0..1 without clipping: the peaks round off rather than flatten.
    float y = 1.7 * (h - 0.62);
    h = 0.5 + 0.5 * y * inversesqrt(1.0 + y * y);
    float levels = h * 24.0;
    float contour = fract(levels + 0.5) - 0.5;
    float index = fract(levels / 5.0 + 0.5) - 0.5;
    // Floored, so a line never spreads over a flat summit.
    float slope = max(slopeOf(levels, f.px), 6.0);
    float thin = softLine(contour / slope, 0.002, f.px);
    float heavy = softLine(index * 5.0 / slope, 1.3 * f.px, f.px);
    // Bands stepped by level, tinted from low to high.
    float tint = 0.06 + 0.6 * floor(levels) / 24.0;
    return mix(tint, min(tint + 0.3, 1.0), thin) * (1.0 - heavy) + heavy;
}
