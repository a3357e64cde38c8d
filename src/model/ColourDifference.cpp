/*
 * Converts packed RGB colours to CIELAB and measures how far apart two such colours look.
 * labFromRgb() undoes the sRGB curve, goes through XYZ and applies the Lab curve; ciede2000() then
 * works on two of its results with lightness, chroma and hue weighted separately. Angles are kept
 * in degrees and turned into radians only for the trigonometric calls.
 */
#include "model/ColourDifference.h"

#include <cmath>
#include <numbers>

namespace {

double linear(int channel) {
    const double c = channel / 255.0;
    // The straight part covers channels 0 to 10, since 10 / 255 is about 0.039; from 11 on the
    // power curve applies.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double labCurve(double t) {
    constexpr double epsilon = 216.0 / 24389.0;
    constexpr double kappa = 24389.0 / 27.0;
    // The two branches meet at epsilon, where both give 24 / 116. At t = 0 the result is 16 / 116,
    // which makes L exactly 0 for black.
    return t > epsilon ? std::cbrt(t) : (kappa * t + 16.0) / 116.0;
}

double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }
double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Hue angle in degrees, 0 to 360; 0 for a colour without chroma.
double hueOf(double b, double a) {
    if (a == 0 && b == 0) return 0;
    const double h = degrees(std::atan2(b, a));
    return h < 0 ? h + 360.0 : h;
}

double pow7(double x) { return x * x * x * x * x * x * x; }

}  // namespace

Lab labFromRgb(Rgb colour) {
    const double r = linear((colour >> 16) & 0xFF);
    const double g = linear((colour >> 8) & 0xFF);
    const double b = linear(colour & 0xFF);
    // sRGB to XYZ, relative to the D65 white.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    const double fx = labCurve(x), fy = labCurve(y), fz = labCurve(z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

// Sharma, Wu and Dalal's formulation, hue differences taken the short way round.
double ciede2000(const Lab& first, const Lab& second) {
    const double c1 = std::hypot(first.a, first.b);
    const double c2 = std::hypot(second.a, second.b);
    const double cMean = (c1 + c2) / 2.0;
    // Stretches the a axis for weak colours: g is 0.5 at zero mean chroma and falls towards 0 as
    // chroma grows.
    const double g = 0.5 * (1.0 - std::sqrt(pow7(cMean) / (pow7(cMean) + pow7(25.0))));
    const double a1 = (1.0 + g) * first.a;
    const double a2 = (1.0 + g) * second.a;
    const double c1p = std::hypot(a1, first.b);
    const double c2p = std::hypot(a2, second.b);
    const double h1 = hueOf(first.b, a1);
    const double h2 = hueOf(second.b, a2);

    const double dL = second.L - first.L;
    const double dC = c2p - c1p;
    double dh = 0;
    // A grey has no hue, so dh stays 0 if either colour is one. Otherwise hues 350 and 10 give
    // -340, which becomes 20.
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        if (dh > 180.0) dh -= 360.0;
        else if (dh < -180.0) dh += 360.0;
    }
    const double dH = 2.0 * std::sqrt(c1p * c2p) * std::sin(radians(dh / 2.0));

    const double lMean = (first.L + second.L) / 2.0;
    const double cpMean = (c1p + c2p) / 2.0;
    // With a grey on one side its hue is 0, so the sum is simply the other colour's hue. Hues 350
    // and 10 sum to 360 and average to 0, not to the opposite hue 180.
    double hMean = h1 + h2;
    if (c1p * c2p != 0) {
        if (std::abs(h1 - h2) <= 180.0) hMean = (h1 + h2) / 2.0;
        else if (h1 + h2 < 360.0) hMean = (h1 + h2 + 360.0) / 2.0;
        else hMean = (h1 + h2 - 360.0) / 2.0;
    }
    const double t = 1.0 - 0.17 * std::cos(radians(hMean - 30.0)) + 0.24 * std::cos(radians(2.0 * hMean))
                   + 0.32 * std::cos(radians(3.0 * hMean + 6.0)) - 0.20 * std::cos(radians(4.0 * hMean - 63.0));
    // Peaks at 30 for hue 275 and fades quickly on both sides, so the term rt that couples chroma
    // and hue matters mainly among blues.
    const double rotation = 30.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2.0));
    const double rc = 2.0 * std::sqrt(pow7(cpMean) / (pow7(cpMean) + pow7(25.0)));
    const double lm50 = (lMean - 50.0) * (lMean - 50.0);
    const double sl = 1.0 + 0.015 * lm50 / std::sqrt(20.0 + lm50);
    const double sc = 1.0 + 0.045 * cpMean;
    const double sh = 1.0 + 0.015 * cpMean * t;
    const double rt = -std::sin(radians(2.0 * rotation)) * rc;
    const double l = dL / sl, c = dC / sc, h = dH / sh;
    return std::sqrt(l * l + c * c + h * h + rt * c * h);
}
