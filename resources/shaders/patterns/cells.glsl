// Cells: Voronoi cells, each with its own tone, darkening softly toward the
// borders.
float fieldCells(Frame f) {
    vec2 q = f.uv * (3.6 / f.scale) + f.shift;
    q += f.warp * 0.3 * vec2(gnoise(q * 0.6), gnoise(q * 0.6 + 4.3));
    vec2 base = floor(q);
    float f1 = 8.0;
    float f2 = 8.0;
    vec2 nearest = base;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            vec2 cell = base + vec2(float(i), float(j));
            vec2 h = hash22(cell);
            vec2 point = cell + 0.5 + 0.32 * vec2(cos(f.t * 0.5 + h.x * TAU), sin(f.t * 0.5 + h.y * TAU));
            float d = length(q - point);
            if (d < f1) {
                f2 = f1;
                f1 = d;
                nearest = cell;
            } else if (d < f2) {
                f2 = d;
            }
        }
    }
    float tone = 0.15 + 0.85 * hash21(nearest + 31.0);
    float edge = smoothstep(0.0, 0.35, f2 - f1);
    return mix(0.05, tone * (1.0 - 0.25 * f1), 0.2 + 0.8 * edge) - 0.2 * (1.0 - edge) * (tone - 0.05);
}
