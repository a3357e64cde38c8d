// Mosh: a picture with crisp bands broken into macroblocks; some blocks are
// dragged along their motion vectors, some smeared into streaks, some stuck at
// a coarse step, each off by its own tone, and a few rows torn sideways.
float moshPicture(vec2 p, float t, vec2 shift) {
    float v = sin(p.x * 2.6 + 2.0 * sin(p.y * 2.1 + t * 0.25) + shift.x);
    v += sin(length(p - vec2(0.4 * sin(t * 0.5), 0.2)) * 7.0 - t * 0.5);
    v += 0.8 * gnoise(p * 1.5 + shift);
    // Folded and sharpened, so a block that moves breaks the bands it crosses.
    return smoothstep(0.15, 0.85, 0.5 + 0.5 * sin(v * 1.8));
}

float fieldMosh(Frame f) {
    vec2 q = f.uv / f.scale;
    float size = 0.24;
    float band = floor(q.y / (0.5 * size));
    float bandKind = hash21(vec2(band, f.seed));
    if (bandKind > 0.8) q.x += (bandKind - 0.8) * 5.0 * (0.3 + 0.5 * f.warp) * sin(f.t * 0.5 + band);
    vec2 block = floor(q / size);
    float kind = hash21(block + vec2(f.seed * 3.0, 11.0));
    if (kind > 0.85) {
        size *= 0.5;
        block = floor(q / size);
        kind = hash21(block + vec2(f.seed * 5.0, 2.0));
    }
    vec2 corner = block * size;
    vec2 local = (q - corner) / size;
    vec2 motion = (hash22(block - f.seed) - 0.5) * 2.0;
    vec2 p = q;
    float moshed = 1.0;
    if (kind < 0.3) {
        p = q - motion * size * (0.8 + f.warp) * (0.6 + 0.4 * sin(f.t * 0.5 + kind * 40.0));
    } else if (kind < 0.5) {
        // One row or column of the block repeated across it.
        vec2 edge = motion.x > 0.0 ? vec2(corner.x + 0.1 * size, q.y) : vec2(q.x, corner.y + 0.1 * size);
        p = edge - motion * size * f.warp * 0.5;
    } else if (kind < 0.62) {
        p = (floor(local * 3.0) + 0.5) / 3.0 * size + corner;
    } else {
        moshed = 0.0;
    }
    float v = moshPicture(p, f.t, f.shift);
    // Blocks decoded from the wrong reference are off by a tone of their own.
    float offTone = moshed * 0.22 * (hash21(block + 7.0 + f.seed) - 0.5);
    return sat(v + offTone + 0.04 * moshed * (local.x - 0.5));
}
