// Spotlight: a cone of light from a lamp overhead, hazy in the air and a bright
// pool on the floor of a dark room.
float fieldSpotlight(Frame f) {
    vec2 q = f.uv / f.scale;
    float floorLine = -0.08;
    vec2 pool = vec2(f.focus.x + 0.12 * sin(f.t * 0.25 + f.rnd.x * TAU), -0.38);
    vec2 radii = vec2(0.42, 0.13);
    float lean = (f.rnd.y - 0.5) * 0.3 + (f.rnd.y > 0.5 ? 0.25 : -0.25) * f.warp;
    vec2 lamp = vec2(pool.x + lean, f.extent.y / f.scale + 0.1);
    float room = q.y > floorLine ? 0.07 + 0.04 * sat(q.y - floorLine) : 0.1 + 0.08 * sat((floorLine - q.y) * 1.5);
    float e = length((q - pool) / radii);
    float lit = disc(e, 0.9, 0.12) * (0.75 + 0.25 * (1.0 - e * e));
    float along = sat((lamp.y - q.y) / (lamp.y - pool.y));
    float centreX = mix(lamp.x, pool.x, along);
    float halfWidth = mix(0.02, radii.x, along);
    float inCone = 1.0 - smoothstep(0.7, 1.0, abs(q.x - centreX) / halfWidth);
    float dust = 0.75 + 0.5 * fbm3(q * vec2(3.0, 1.5) + f.shift + orbitAt(f.t, 0.25, 0.4)) * (0.4 + 0.6 * f.warp);
    float haze = inCone * step(pool.y, q.y) * (0.22 + 0.2 * along) * dust;
    float flare = exp(-length(q - lamp) * 6.0) * 0.4;
    return sat(room + haze + lit * 0.85 + flare);
}
