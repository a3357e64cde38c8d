// Dots: a staggered field of dots whose size and tone swell and shrink in slow
// waves.
float fieldDots(Frame f) {
    vec2 q = f.uv / (0.12 * f.scale);
    float row = floor(q.y);
    q.x += mod(row, 2.0) * 0.5;
    vec2 cell = floor(q);
    vec2 centre = cell + 0.5;
    vec2 at = centre * 0.12 * f.scale;
    at += f.warp * 0.15 * vec2(gnoise(at * 2.0 + f.shift), gnoise(at * 2.0 - f.shift));
    float size = 0.5 + 0.5 * fbm3(at * 1.3 + f.shift + orbitAt(f.t, 0.25, 0.5));
    size = sat(size * 1.2 - 0.1);
    float radius = 0.14 + 0.34 * size;
    float d = length(q - centre);
    float soft = max(0.5 * f.px / (0.12 * f.scale), 0.03);
    float spot = disc(d, radius, soft);
    return sat(0.06 + 0.1 * size + spot * (0.45 + 0.5 * size));
}
