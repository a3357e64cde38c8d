// Metal: liquid chrome; a wobbling surface mirrors a bright sky over a dark
// ground, with a hard horizon in every reflection.
float metalHeight(vec2 q, vec2 drift) {
    return gnoise(q + drift) + 0.5 * gnoise(q * 2.1 - drift * 1.5 + 3.1);
}

float fieldMetal(Frame f) {
    vec2 q = f.uv * (1.1 / f.scale) + f.shift;
    vec2 drift = orbitAt(f.t, 0.25, 0.7);
    float e = 0.02;
    float h = metalHeight(q, drift);
    float hx = metalHeight(q + vec2(e, 0.0), drift);
    float hy = metalHeight(q + vec2(0.0, e), drift);
    float bump = 0.3 + 0.35 * f.warp;
    vec3 n = normalize(vec3(-(hx - h) / e * bump, -(hy - h) / e * bump, 1.0));
    vec3 r = reflect(vec3(0.0, 0.0, -1.0), n);
    float up = r.y + 0.35 * r.x * (f.rnd.x - 0.5);
    // A bright sky fading up from the horizon, a dark ground brightening away
    // from it, and a window of light high up.
    float sky = 1.0 - 0.5 * sqrt(sat(up));
    float ground = 0.05 + 0.45 * sat(-up * 1.6);
    float env = mix(ground, sky, smoothstep(-1.0, 1.0, up / max(fwidth(up), 0.1)));
    env += 0.45 * exp(-abs(up - 0.65) * 14.0);
    return sat(env);
}
