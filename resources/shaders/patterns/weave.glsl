// Weave: a plain weave seen close up; round threads with gaps between them,
// each passing over one crossing and diving under the next, darkening where it
// dives and shadowed along the thread that lies on top of it.

// One thread set at a point. `across` is the offset from the nearest thread's
// axis and `along` the position along it, both in thread pitches; `lift`
// (+1 or -1) says which way this thread bends at crossing 0. Returns its
// coverage, its height (-1 under, +1 over) and its brightness under `light`.
vec3 weaveThread(float across, float along, float lift, float width, vec3 light, float px) {
    float c = across / (0.5 * width);
    float cover = 1.0 - smoothstep(1.0 - max(px / width, 0.08), 1.0, abs(c));
    float height = lift * cos(PI * along);
    float slope = -lift * sin(PI * along);
    // A rounded cross-section, tilted along the thread where it dives.
    vec3 n = normalize(vec3(c, -0.55 * slope, sqrt(max(1.0 - c * c, 0.0)) + 0.35));
    float lit = 0.55 + 0.45 * sat(dot(n, light));
    return vec3(cover, height, lit);
}

float fieldWeave(Frame f) {
    vec2 q = rotation(0.5 * (f.rnd.x - 0.5)) * f.uv * (2.4 / f.scale) + f.shift;
    q += f.warp * 0.16 * vec2(sin(q.y * 0.45 + f.rnd.z * TAU), sin(q.x * 0.4 + f.rnd.y * TAU));
    float la = f.t * 0.25 + f.rnd.w * TAU;
    vec3 light = normalize(vec3(cos(la), sin(la), 1.1));
    float px = f.px * 2.4 / f.scale;
    float width = 0.7;

    // Warp threads run up the frame at whole x, weft threads across at whole y;
    // crossing (i, j) has the warp on top when i + j is even.
    vec2 id = floor(q + 0.5);
    vec2 g = q - id;
    float liftWarp = mod(id.x, 2.0) < 0.5 ? 1.0 : -1.0;
    float liftWeft = mod(id.y, 2.0) < 0.5 ? -1.0 : 1.0;
    vec3 warpT = weaveThread(g.x, q.y, liftWarp, width, light, px);
    vec3 weftT = weaveThread(g.y, q.x, liftWeft, width, light.yxz, px);
    float toneWarp = 0.8 + 0.14 * (hash21(vec2(id.x, 1.0) + f.seed) - 0.5);
    float toneWeft = 0.56 + 0.14 * (hash21(vec2(id.y, 2.0) + f.seed) - 0.5);
    // Fine twist of the fibres, slanting across each thread; left out where a
    // sample is too coarse to show it.
    float twist = 0.05 * smoothstep(0.08, 0.03, px);
    float twistWarp = twist * sin((g.x * 1.4 + q.y) * 7.0 * TAU);
    float twistWeft = twist * sin((g.y * 1.4 - q.x) * 7.0 * TAU);
    // Flat on top, darkening only where the thread dives.
    float warpValue = (toneWarp * warpT.z + twistWarp) * (0.4 + 0.6 * smoothstep(-1.0, 0.3, warpT.y));
    float weftValue = (toneWeft * weftT.z + twistWeft) * (0.4 + 0.6 * smoothstep(-1.0, 0.3, weftT.y));
    // The thread underneath lies in the shadow of the one on top.
    float warpUnder = sat(weftT.y - warpT.y);
    float weftUnder = sat(warpT.y - weftT.y);
    float shadowReach = max(0.12, 1.5 * px);
    warpValue *= 1.0 - 0.45 * warpUnder * (1.0 - smoothstep(0.0, shadowReach, abs(g.y) - 0.5 * width));
    weftValue *= 1.0 - 0.45 * weftUnder * (1.0 - smoothstep(0.0, shadowReach, abs(g.x) - 0.5 * width));

    float warpOnTop = step(weftT.y, warpT.y);
    float top = mix(weftValue, warpValue, warpOnTop);
    float bottom = mix(warpValue, weftValue, warpOnTop);
    float topCover = mix(weftT.x, warpT.x, warpOnTop);
    float bottomCover = mix(warpT.x, weftT.x, warpOnTop);
    float gap = 0.03;
    return sat(mix(mix(gap, bottom, bottomCover), top, topCover));
}
