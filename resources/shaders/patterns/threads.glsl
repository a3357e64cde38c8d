// Threads: three sets of fine, gently bowed threads crossing each other; light
// adds up where they cross.
float fieldThreads(Frame f) {
    vec2 q = f.uv / f.scale;
    float sum = 0.0;
    for (int k = 0; k < 3; ++k) {
        float fk = float(k);
        float angle = f.rnd.x * PI + fk * PI / 3.0 + 0.2 * (hash41(f.seed + fk).x - 0.5);
        vec2 dir = vec2(cos(angle), sin(angle));
        vec2 across = vec2(-dir.y, dir.x);
        float along = dot(q, dir);
        float u = dot(q, across) + f.warp * 0.06 * sin(along * 2.2 + f.t * 0.5 + fk * 2.0);
        float spacing = 0.15 + 0.03 * fk;
        float id = floor(u / spacing + 0.5);
        float h = hash21(vec2(id, fk + f.seed * 3.0));
        float offset = (h - 0.5) * spacing * 0.5;
        float d = u - id * spacing - offset;
        float line = softLine(d, 0.005, f.px);
        float sparkle = 0.6 + 0.4 * sin(along * (3.0 + 3.0 * h) + h * TAU + f.t * float(1 + k));
        sum += line * sparkle * (0.35 + 0.45 * h);
    }
    // Light falls unevenly across the threads.
    float light = 0.25 + 0.75 * sat(0.5 + 1.2 * gnoise(q * 0.8 + f.shift));
    return sat(0.08 + sum * light);
}
