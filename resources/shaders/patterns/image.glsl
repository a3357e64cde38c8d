// Image: the look's photo filling the target (cropped, never stretched), as its
// luma; without a photo, a tonal ramp from left to right.
float fieldImage(vec2 p, int base, sampler2D photo) {
    vec2 res = max(vec2(param(0), param(1)), vec2(1.0));
    bool hasPhoto = base == 42 ? param(8) > 0.5 : param(11) > 0.5;
    if (!hasPhoto) return clamp(p.x / res.x, 0.0, 1.0);
    vec2 size = max(base == 42 ? vec2(param(6), param(7)) : vec2(param(9), param(10)), vec2(1.0));
    float s = max(res.x / size.x, res.y / size.y);
    vec2 uv = ((p - res * 0.5) / s + size * 0.5) / size;
    vec3 c = texture(photo, uv).rgb;
    return dot(c, vec3(0.299, 0.587, 0.114));
}
