// Topo: contour lines of a rolling height field over a tint of its height,
// every fifth line drawn heavier.
float fieldTopo(Frame f) {
    vec2 q = f.uv * (1.1 / f.scale) + f.shift;
    q += f.warp * 0.3 * vec2(gnoise(q * 0.5 + 3.0), gnoise(q * 0.5 - 3.0));
    float h = 0.5 + 0.5 * fbm4(q + orbitAt(f.t, 0.25, 0.35));
    float levels = h * 8.0;
    float contour = fract(levels + 0.5) - 0.5;
    float index = fract(levels / 5.0 + 0.5) - 0.5;
    float slope = slopeOf(levels, f.px);
    float thin = softLine(contour / slope, 0.006, f.px);
    float heavy = softLine(index * 5.0 / slope, 0.014, f.px);
    float tint = 0.12 + 0.5 * h;
    return mix(tint, 0.95, max(thin * 0.8, heavy));
}
