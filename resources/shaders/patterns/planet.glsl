// Planet: a banded sphere turning slowly, lit from one side, with a soft
// terminator and a thin lit rim of atmosphere.
float fieldPlanet(Frame f) {
    vec2 c = f.focus + vec2(0.0, 0.04);
    float R = 0.5 * f.scale;
    vec2 d = rotation(0.5 * (f.rnd.x - 0.5)) * (f.uv - c) / R;
    float r2 = dot(d, d);
    vec3 light = normalize(vec3(-0.75 + 0.2 * sin(f.t * 0.25), 0.35, 0.55));
    if (r2 > 1.0) {
        float r = sqrt(r2);
        float rim = exp(-(r - 1.0) * R * 40.0) * sat(0.2 + dot(normalize(vec3(d, 0.0)), light));
        float space = 0.04 + 0.2 * exp(-length(f.uv - c - light.xy * 0.3) * 1.4);
        return sat(space + 0.4 * rim);
    }
    vec3 n = vec3(d, sqrt(1.0 - r2));
    float spin = f.t * 0.25 + f.rnd.y * TAU;
    float bodyX = n.x * cos(spin) + n.z * sin(spin);
    float lat = n.y;
    float storm = gnoise(vec2(bodyX * 2.5, lat * 6.0) + f.shift);
    float bands = sin(lat * (8.0 + 3.0 * f.warp + 4.0 * f.rnd.z) + (1.0 + 1.5 * f.warp) * storm);
    float albedo = 0.55 + 0.28 * bands + 0.1 * gnoise(vec2(bodyX * 6.0, lat * 20.0) - f.shift);
    float lambert = dot(n, light);
    float lit = smoothstep(-0.08, 0.35, lambert);
    float limb = 0.25 * pow(1.0 - n.z, 3.0) * sat(lambert + 0.3);
    return sat(0.03 + albedo * lit * (0.35 + 0.65 * sat(lambert)) + limb);
}
