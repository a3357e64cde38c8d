// Dots: a staggered field of dots whose sizes swell and shrink in broad waves
// that roll slowly across the picture.
float fieldDots(Frame f) {
    float pitch = 0.17 * f.scale;
    vec2 q = f.uv / pitch;
    float stagger = mod(floor(q.y), 2.0) * 0.5;
    q.x += stagger;
    vec2 centre = floor(q) + 0.5;
    // The dot's place in cell units: sizes follow the grid as it is zoomed.
    vec2 at = (centre - vec2(stagger, 0.0)) * 0.17;
    float a = f.rnd.x * TAU;
    vec2 dir = vec2(cos(a), sin(a));
    float bend = (0.6 + 1.2 * f.warp) * gnoise(at * 0.9 + f.shift + orbitAt(f.t, 0.25, 0.4));
    float wave = sin(dot(at, dir) * 4.0 + bend * 2.5 + f.t * 0.5);
    float size = smoothstep(-1.2, 1.0, wave);
    float radius = 0.1 + 0.37 * size;
    float soft = max(0.5 * f.px / pitch, 0.03);
    float spot = disc(length(q - centre), radius, soft);
    return sat(0.05 + spot * (0.6 + 0.35 * size));
}
