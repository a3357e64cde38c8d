// Plasma: the classic sum of interfering sine waves, folded through a sine.
float fieldPlasma(Frame f) {
    vec2 q = f.uv * (4.5 / f.scale) + (f.rnd.xy - 0.5) * 20.0;
    float t = f.t;
    q += f.warp * 0.45 * vec2(sin(q.y * 1.3 + t * 0.5), cos(q.x * 1.1 - t * 0.5));
    vec2 c = vec2(3.0 * sin(t * 0.25 + f.rnd.z * TAU), 2.0 * cos(t * 0.5 + f.rnd.w * TAU));
    float v = sin(q.x + t * 0.75);
    v += sin(q.y * 1.3 - t * 0.5);
    v += sin((q.x + q.y) * 0.7 + t * 0.25);
    v += sin(length(q - c) * 1.6 - t);
    return 0.5 + 0.5 * sin(v * PI * 0.9);
}
