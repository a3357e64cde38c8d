#pragma once

#include "model/Look.h"

// Perceptual colour difference: sRGB colours in CIELAB (D65) and the
// CIEDE2000 difference between two of them (kL = kC = kH = 1). A difference
// of about 1 is just noticeable; 10 is a clear step between two tones.
struct Lab {
    double L = 0;
    double a = 0;
    double b = 0;
};

Lab labFromRgb(Rgb colour);
double ciede2000(const Lab& first, const Lab& second);
