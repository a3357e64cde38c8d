#pragma once

#include "model/Look.h"

#include <QColor>

// Conversions between 0xRRGGBB colours and hue, saturation and brightness
// (HSV), all in sRGB, each component 0 ... 1.
namespace ColorMath {

struct Hsb {
    double hue = 0;
    double saturation = 0;
    double brightness = 0;
};

// The sRGB colour of hue, saturation and brightness, each channel rounded to
// 8 bits as the integer part of component × 255 + 0.5 (0.5 gives 128). Hue
// wraps (1 is red again); saturation and brightness are limited to 0 ... 1.
Rgb rgbFromHsb(double hue, double saturation, double brightness);

// Hue, saturation and brightness of a colour (its low 24 bits). Black has
// saturation and hue 0, a grey hue 0.
Hsb hsbFromRgb(Rgb colour);

// The opaque colour of an entry's low 24 bits.
QColor colourOf(Rgb colour);
// The colour of hue, saturation and brightness, for drawing.
QColor colourOf(double hue, double saturation, double brightness);

}  // namespace ColorMath
