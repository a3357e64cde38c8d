// Fold: a sheet of paper folded along a few straight creases; each flat facet
// takes its own light and the creases show as sharp edges.
float fieldFold(Frame f) {
    vec2 q = f.uv / f.scale;
    vec2 grad = vec2(0.0);
    float nearest = 9.0;
    for (int k = 0; k < 7; ++k) {
        vec4 h = hash41(f.seed * 17.0 + float(k));
        float angle = h.x * PI;
        vec2 n = vec2(cos(angle), sin(angle));
        vec2 through = (h.yz * 2.0 - 1.0) * vec2(0.8, 0.5) + 0.05 * vec2(sin(f.t * 0.25 + h.w * TAU), cos(f.t * 0.25 + h.x * TAU));
        float side = dot(q - through, n);
        float ridge = (h.w > 0.5 ? 1.0 : -1.0) * (0.5 - 0.05 * float(k)) * (0.4 + 0.6 * f.warp);
        grad += ridge * clamp(side / f.px, -1.0, 1.0) * n;
        nearest = min(nearest, abs(side));
    }
    vec3 normal = normalize(vec3(-grad * 0.7, 1.0));
    float la = 2.3 + 0.3 * sin(f.t * 0.25);
    vec3 light = normalize(vec3(cos(la), sin(la), 0.8));
    float shade = dot(normal, light);
    float crease = softLine(nearest, 0.004, f.px);
    float lift = 0.06 * dot(q, normalize(vec2(1.0, 0.6)));
    return sat(0.12 + 0.8 * sat(shade) + lift - 0.18 * crease);
}
