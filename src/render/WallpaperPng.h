#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

// PNG encoding tuned for the program's pictures: coarse cells in a few colours
// repeat row after row, so the "up" filter turns most rows into zeros and
// run-length deflate packs them quickly. A picture of at most 256 colours is
// written with a palette (a third of the bytes to deflate).
namespace WallpaperPng {

struct Settings {
    bool allowPalette = true;
    int filterChoice = 32;  // libspng's SPNG_FILTER_CHOICE_UP
    int level = 6;          // zlib level
    int strategy = 3;       // zlib strategy (3: Z_RLE)
};

// The settings the program writes with.
Settings standard();

// The PNG file of an RGB32 (or any opaque) image; none when it cannot be
// encoded (null image, out of memory).
std::optional<QByteArray> encode(const QImage& image, const Settings& settings = standard());

}  // namespace WallpaperPng
