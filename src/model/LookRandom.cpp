// The random look and the look block the GPU reads.
#include "model/Look.h"

#include "model/Palette.h"
#include "platform/RandomSource.h"

#include <algorithm>

namespace {

// Every pattern but image, in raw order.
constexpr int patternChoiceCount = Patterns::count - 1;

// bayer8 is listed twice, so it comes up twice as often as the others.
constexpr std::array<Dither, 11> ditherTable = {
    Dither::posterize, Dither::bayer4, Dither::bayer8, Dither::bayer8, Dither::noise,  Dither::halftone,
    Dither::lines,     Dither::diamond, Dither::smooth, Dither::ascii,  Dither::benday,
};

constexpr std::array<float, 6> pixelTable = {4, 6, 8, 10, 12, 16};

constexpr uint64_t floatSteps = uint64_t(1) << 24;

// A float from a to b, both ends included: 2^24 + 1 evenly spaced values.
float drawFloat(RandomSource& random, float a, float b) {
    const uint64_t v = random.below(floatSteps + 1);
    if (v == floatSteps)
        return b;
    const float span = b - a;
    return a + span * (float(v) * 0x1p-24f);
}

}  // namespace

Look Look::random(const std::optional<QString>& imagePath) {
    return random(imagePath, RandomSource::system());
}

Look Look::random(const std::optional<QString>& imagePath, RandomSource& random) {
    Look look;
    const int patternIndex = int(random.below(patternChoiceCount));
    // Skipping image keeps the remaining patterns in raw order.
    look.pattern = Pattern(patternIndex < int(Pattern::image) ? patternIndex : patternIndex + 1);
    look.palette = int64_t(random.below(Palette::builtInCount));
    look.dither = ditherTable[random.below(ditherTable.size())];
    look.pixel = pixelTable[random.below(pixelTable.size())];
    look.levels = float(Palette::row(look.palette).hex.size());
    look.scale = drawFloat(random, 0.7f, 1.6f);
    look.warp = drawFloat(random, 0.4f, 1.6f);
    look.speed = drawFloat(random, 0.15f, 0.5f);
    look.contrast = drawFloat(random, 1.0f, 1.4f);
    look.vignette = drawFloat(random, 0.1f, 0.35f);
    look.seed = float(random.below(100));
    look.invert = random.below(6) == 0;
    look.offset = 0;
    look.grain = 0.04f;
    look.imagePath = imagePath;
    look.custom = std::nullopt;
    return look;
}

std::array<float, Look::uniformCount> Look::uniforms() const {
    const std::vector<Rgb>& source =
        custom && !custom->empty() ? *custom : Palette::row(palette).hex;
    // Two to five colours: a single colour counts twice, extras are dropped.
    const size_t n = std::clamp<size_t>(source.size(), 2, 5);
    const auto colour = [&](size_t i) { return source[std::min(i, source.size() - 1)]; };

    std::array<float, uniformCount> block{};
    block[0] = float(int(pattern));
    block[1] = float(int(dither));
    block[2] = pixel;
    block[3] = levels;
    block[4] = scale;
    block[5] = warp;
    block[6] = contrast;
    block[7] = offset;
    block[8] = grain;
    block[9] = vignette;
    block[10] = invert ? 1.0f : 0.0f;
    block[11] = seed;
    block[12] = float(n);
    for (size_t i = 0; i < 5; ++i) {
        const Rgb rgb = colour(std::min(i, n - 1));
        block[13 + 3 * i] = float((rgb >> 16) & 0xFF) / 255.0f;
        block[14 + 3 * i] = float((rgb >> 8) & 0xFF) / 255.0f;
        block[15 + 3 * i] = float(rgb & 0xFF) / 255.0f;
    }
    return block;
}
