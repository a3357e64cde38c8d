/*
 * Converts between packed 8-bit colours and hue, saturation and brightness. Both directions from
 * HSB, the packed one and the one for drawing, go through componentsOf(), so they differ only in
 * rounding.
 */
#include "editor/controls/ColorMath.h"

#include <algorithm>
#include <cmath>

namespace ColorMath {

namespace {

struct Components {
    double red, green, blue;
};

Components componentsOf(double hue, double saturation, double brightness) {
    const double s = std::clamp(saturation, 0.0, 1.0);
    const double v = std::clamp(brightness, 0.0, 1.0);
    double h = hue - std::floor(hue);  // 0 ... 1, wrapping
    h *= 6;
    // Hue times 6 picks one of six sectors, and f is the position within it. A tiny negative hue
    // can round to exactly 1 after the wrap, giving 6; the limit keeps it in sector 5 with f = 1,
    // which is still red.
    const int sector = std::min(int(h), 5);
    const double f = h - sector;
    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    switch (sector) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
    }
}

uint32_t channel(double component) { return uint32_t(std::clamp(component, 0.0, 1.0) * 255 + 0.5); }

}  // namespace

Rgb rgbFromHsb(double hue, double saturation, double brightness) {
    const Components c = componentsOf(hue, saturation, brightness);
    return channel(c.red) << 16 | channel(c.green) << 8 | channel(c.blue);
}

Hsb hsbFromRgb(Rgb colour) {
    const double r = double(colour >> 16 & 0xFF) / 255;
    const double g = double(colour >> 8 & 0xFF) / 255;
    const double b = double(colour & 0xFF) / 255;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double delta = max - min;
    Hsb hsb;
    hsb.brightness = max;
    hsb.saturation = max > 0 ? delta / max : 0;
    // A grey has no spread between its channels, so it skips the division and keeps hue 0.
    if (delta > 0) {
        double h;
        if (max == r)
            h = (g - b) / delta;
        else if (max == g)
            h = 2 + (b - r) / delta;
        else
            h = 4 + (r - g) / delta;
        h /= 6;
        // Reds leaning to blue come out negative: 0xFF0080 gives -0.502 / 6 = -0.084, which
        // becomes 0.916.
        hsb.hue = h < 0 ? h + 1 : h;
    }
    return hsb;
}

QColor colourOf(Rgb colour) {
    return QColor::fromRgb(int(colour >> 16 & 0xFF), int(colour >> 8 & 0xFF), int(colour & 0xFF));
}

QColor colourOf(double hue, double saturation, double brightness) {
    const Components c = componentsOf(hue, saturation, brightness);
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue));
}

}  // namespace ColorMath
