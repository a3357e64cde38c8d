// Tiles: a grid of square tiles in grout, each with its own slowly changing
// tone and a bevel catching the light; some tiles are split in four.
float fieldTiles(Frame f) {
    vec2 q = f.uv * (4.2 / f.scale) + f.shift;
    vec2 cell = floor(q);
    vec2 g = fract(q);
    float size = 1.0;
    if (hash21(cell + 9.0) < 0.25 * f.warp) {
        cell = cell * 2.0 + floor(g * 2.0) + 5000.0;
        g = fract(g * 2.0);
        size = 0.5;
    }
    float h = hash21(cell);
    float tone = 0.2 + 0.7 * fract(h * 7.13 + 0.08 * sin(f.t * 0.5 + h * TAU));
    float edge = min(min(g.x, g.y), min(1.0 - g.x, 1.0 - g.y)) * size;
    // Grout never thinner than a sample, so small renders keep their grid.
    float sampleSize = f.px * 4.2 / f.scale;
    float grout = max(0.05, 0.7 * sampleSize);
    float face = smoothstep(grout, grout + max(0.02, 0.5 * sampleSize), edge);
    float bevel = smoothstep(grout + 0.12, grout, edge) * (g.x - g.y) * 0.3;
    return sat(mix(0.04, tone + bevel, face));
}
