// Water: pool caustics. The surface is a few crossing swells; light through it
// is bent by their slopes, and where the bending folds neighbouring rays onto
// each other (the refraction map's Jacobian nears zero) it gathers into
// bright, thin, wobbling lines over a dimmer floor.
const int WATER_SWELLS = 5;

// Swell k: its direction times its wavenumber (xy), its focusing strength (z)
// and its phase at this moment (w).
vec4 waterSwell(int k, Frame f) {
    float fk = float(k);
    float angle = f.rnd.z * TAU + fk * 2.4;
    float number = 2.8 + 1.1 * fk;
    float rate = (0.125 + 0.0625 * fk) * (k % 2 == 0 ? 1.0 : -1.0);
    return vec4(number * vec2(cos(angle), sin(angle)), 1.05 + 0.15 * f.warp, f.rnd.w * TAU * (fk + 1.0) + f.t * rate);
}

float fieldWater(Frame f) {
    vec2 y = f.uv * (2.6 / f.scale) + f.shift;
    y += (0.12 + 0.18 * f.warp) * vec2(gnoise(y * 0.6 + 1.3), gnoise(y * 0.6 - 4.1));
    // Where the ray that lands at y went through the surface: one step back
    // along the surface's slope.
    vec2 entry = y;
    for (int k = 0; k < WATER_SWELLS; ++k) {
        vec4 s = waterSwell(k, f);
        entry -= s.z * s.xy / dot(s.xy, s.xy) * cos(dot(s.xy, y) + s.w);
    }
    // The refraction map's Jacobian there, 1 plus the scaled surface curvature.
    vec3 jac = vec3(1.0, 1.0, 0.0);
    for (int k = 0; k < WATER_SWELLS; ++k) {
        vec4 s = waterSwell(k, f);
        vec2 dir = s.xy / length(s.xy);
        jac -= s.z * sin(dot(s.xy, entry) + s.w) * vec3(dir.x * dir.x, dir.y * dir.y, dir.x * dir.y);
    }
    float spread = abs(jac.x * jac.y - jac.z * jac.z);
    float light = 0.4 / (spread + 0.4);
    return sat(0.08 + 0.1 * sat(1.0 - spread) + 0.9 * light * light);
}
