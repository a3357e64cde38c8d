#pragma once

#include <QImage>
#include <QString>

// The glyph atlas of the ascii dither: 16 square cells of 48 pixels side by
// side, white glyphs on black, from the emptiest character to the densest.
namespace GlyphAtlas {
inline constexpr int cell = 48;
inline constexpr int count = 16;
// The ramp; only its first `count` characters are drawn.
QString ramp();
// The atlas as an 8-bit grey image of 768 by 48, row 0 at the top.
QImage build();
}  // namespace GlyphAtlas
