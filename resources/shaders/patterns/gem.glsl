// Gem: a brilliant-cut stone seen from above on a dark ground. An octagonal
// table, ringed by star, kite and girdle facets, each a flat plane with its own
// tone, hard edges between them, the cut's arrows showing through the table,
// and a few glints twinkling as the light turns.

// How bright a flat facet tilted `tilt` towards azimuth `az` looks with the
// light at azimuth `la`: a broad sky and a sharp flash where it mirrors the
// light, plus the facet's own share of light bounced inside the stone.
float gemFacetTone(float az, float tilt, float la, float own) {
    vec3 n = normalize(vec3(cos(az) * tilt, sin(az) * tilt, 1.0));
    vec3 light = normalize(vec3(cos(la), sin(la), 0.9));
    float lit = dot(n, light);
    float flash = pow(sat(lit), 24.0);
    float x = 0.5 * own + 0.35 * sat(cos(2.0 * (az - la) + 3.0 * tilt)) + 0.6 * flash;
    // Pushed apart, so neighbouring facets read as separate planes.
    return 0.11 + 0.83 * smoothstep(0.15, 0.75, x);
}

// A four-pointed glint of strength `s` at `c`, its arms `reach` long.
float gemGlint(vec2 q, vec2 c, float s, float reach, float px) {
    vec2 d = abs(rotation(0.4) * (q - c));
    float w = max(0.7 * px, 0.006);
    float arms = exp(-d.x / (reach * s + 1e-4)) * exp(-d.y / w) + exp(-d.y / (reach * s + 1e-4)) * exp(-d.x / w);
    return s * (arms + disc(length(d), 2.0 * w, w));
}

float fieldGem(Frame f) {
    float R = 0.5 * f.scale;
    // Warp stretches the round stone towards an oval cut.
    float stretch = 1.0 + 0.12 * f.warp;
    vec2 q = rotation(f.rnd.x * TAU) * (f.uv - f.focus);
    vec2 d = q / (R * vec2(stretch, 1.0));
    float la = f.t * 0.25 + f.rnd.y * TAU;

    // Eight sectors, each centred on a side of the table; s runs -0.5..0.5
    // across a sector and oct is the distance from the centre to that side.
    const float W = PI / 4.0;
    float angle = atan(d.y, d.x);
    float sector = floor(angle / W + 0.5);
    float s = angle / W - sector;
    float oct = length(d) * cos(s * W);
    float roundCut = step(0.5, f.rnd.w);
    float girdle = mix(1.0, cos(s * W), roundCut);
    float table = 0.52 + 0.06 * (f.rnd.z - 0.5) + 0.03 * sat(f.warp - 1.0);

    // Where the crown's facets meet, taken before the branches below: the
    // lines use derivatives, which need every pixel of a quad to run them.
    float u = (oct - table) / (girdle - table);
    float a = abs(s);
    const float star = 0.5;
    float facetEdges = max(isoLine(u - star * (1.0 - 2.0 * a), 0.003, f.px),
                           isoLine(u - star - (1.0 - star) * 2.0 * a, 0.003, f.px));

    float glow = 0.03 + 0.1 * exp(-max(oct - girdle, 0.0) * 6.0);
    float v;
    if (oct > girdle) {
        v = glow - 0.03 * exp(-(oct - girdle) * 12.0);
    } else if (oct < table) {
        // The pavilion seen through the table: sixteen alternating wedges
        // with a small, darker culet star in the middle.
        float wedge = floor(angle / (W * 0.5));
        float az = (wedge + 0.5) * W * 0.5;
        float own = hash21(vec2(mod(wedge, 16.0), 3.0) + f.seed);
        float arrow = mod(wedge, 2.0);
        v = 0.25 + 0.7 * gemFacetTone(az + PI * arrow, 0.5, la, own) * (0.5 + 0.5 * arrow);
        v = mix(v, 0.1 + 0.25 * own, step(oct, 0.12 * table) * 0.6);
    } else {
        float side = s > 0.0 ? 1.0 : -1.0;
        float key;
        float az;
        float tilt;
        if (u < star * (1.0 - 2.0 * a)) {
            key = mod(sector, 8.0) * 4.0;
            az = sector * W;
            tilt = 0.3;
        } else if (u > star + (1.0 - star) * 2.0 * a) {
            key = mod(sector * 2.0 + max(side, 0.0), 16.0) * 2.0 + 1.0;
            az = (sector + 0.25 * side) * W;
            tilt = 0.85;
        } else {
            key = mod(sector * 2.0 + side, 16.0) * 2.0 + 64.0;
            az = (sector + 0.5 * side) * W;
            tilt = 0.55;
        }
        v = gemFacetTone(az, tilt, la, hash21(vec2(key, 7.0) + f.seed));
        // Hairline edges between the facets.
        float e = max(facetEdges, step(star, u) * softLine(s * W * oct * R, 0.003, f.px));
        // Coarse samples leave the edges to the steps in tone.
        v = mix(v, 0.04, 0.5 * e * smoothstep(0.03, 0.015, f.px));
    }
    // The outline of the stone and of its table.
    float rim = max(softLine((oct - girdle) * R, 0.004, f.px), 0.6 * softLine((oct - table) * R, 0.003, f.px));
    v = mix(v, 0.9, 0.7 * rim * step(oct, girdle + 0.2));

    float sparkle = 0.0;
    for (int i = 0; i < 3; ++i) {
        vec4 h = hash41(f.seed * 31.0 + float(i));
        vec2 at = (h.xy * 2.0 - 1.0) * 0.55 + orbitAt(f.t + h.z * TAU, 0.25 * float(i + 1), 0.2);
        at = R * vec2(stretch, 1.0) * at;
        float twinkle = pow(0.5 + 0.5 * sin(f.t * 0.5 * float(i + 1) + h.w * TAU), 3.0);
        sparkle += gemGlint(q, at, twinkle, 0.2 * R, f.px);
    }
    return sat(v + sparkle);
}
