// Mesh: eight colour points drifting on small circles. Inverse-distance weights
// of a high power give each point a broad patch of nearly its own tone, and the
// patches blend over soft seams that the warp bends into curves, like a
// gradient mesh.
float fieldMesh(Frame f) {
    vec2 q = f.uv / f.scale;
    q += (0.1 + 0.25 * f.warp) * vec2(gnoise(q * 1.1 + f.shift), gnoise(q * 1.1 + f.shift + 7.1));
    float sum = 0.0;
    float weights = 0.0;
    int order = int(f.rnd.x * 8.0);
    for (int i = 0; i < 8; ++i) {
        vec4 h = hash41(f.seed * 7.0 + float(i));
        // One point in each cell of a 4 by 2 grid, jittered, so colours spread.
        vec2 slot = vec2(float(i % 4), float(i / 4));
        vec2 home = ((slot + 0.2 + 0.6 * h.xy) / vec2(4.0, 2.0) * 2.0 - 1.0) * vec2(1.0, 0.62);
        float rate = 0.25 * float(1 + i % 3) * (i % 2 == 0 ? 1.0 : -1.0);
        vec2 c = home + orbitAt(f.t + h.z * TAU, rate, 0.15);
        // Neighbours in the grid get far-apart tones, so the patches contrast.
        float value = float((i * 3 + order) % 8) / 7.0;
        vec2 d = q - c;
        float near = 1.0 / (dot(d, d) + 0.004);
        float w = near * near * near;
        sum += w * value;
        weights += w;
    }
    return sum / weights;
}
