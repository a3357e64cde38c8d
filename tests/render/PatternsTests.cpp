// The pattern library drawn for real on the GPU: every pattern shows through
// every dither, reacts to its shape settings, loops seamlessly at the phase
// wrap, and the photo pattern without a photo is a plain ramp.
#include "render/RenderTestSupport.h"

#include "model/Look.h"
#include "render/Renderer.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The editor's thumbnail: 176 by 108 at reference width 520.
constexpr int thumbWidth = 176;
constexpr int thumbHeight = 108;
constexpr float thumbReference = 520;

class PatternsTest : public RenderTest, public ::testing::WithParamInterface<Pattern> {
protected:
    // Renders at `zoom` times the thumbnail size with the reference width
    // scaled alike, so the composition and the cell grid stay the thumbnail's.
    std::vector<QImage> renderBatch(const std::vector<Look>& looks, double time = 4.0, int zoom = 1) {
        std::vector<QImage> images = Renderer::renderImages(looks, thumbWidth * zoom, thumbHeight * zoom, time, false,
                                                            std::nullopt, thumbReference * zoom, 1);
        for (const QImage& image : images) EXPECT_FALSE(image.isNull());
        return images;
    }
};

// The default look with nothing on top of the field: no grain, no vignette.
Look bareLook(Pattern pattern, Dither dither = Dither::bayer8) {
    Look look;
    look.pattern = pattern;
    look.dither = dither;
    look.grain = 0;
    look.vignette = 0;
    return look;
}

double luma(QRgb c) { return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c); }

// Mean luma of an 8 by 5 grid of blocks: what the picture shows at the scale of
// its composition, with the dither's own texture averaged away.
std::vector<double> blockMeans(const QImage& image) {
    const int columns = 8, rows = 5;
    std::vector<double> sums(columns * rows, 0.0);
    std::vector<int> counts(columns * rows, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int block = (y * rows / image.height()) * columns + x * columns / image.width();
            sums[block] += luma(image.pixel(x, y));
            ++counts[block];
        }
    for (size_t i = 0; i < sums.size(); ++i) sums[i] /= std::max(counts[i], 1);
    return sums;
}

double meanLumaDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) sum += std::abs(luma(a.pixel(x, y)) - luma(b.pixel(x, y)));
    return sum / (a.width() * a.height());
}

int maxChannelDifference(const QImage& a, const QImage& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

std::string patternName(const ::testing::TestParamInfo<Pattern>& info) {
    return Patterns::name(info.param).toStdString();
}

}  // namespace

// A pattern that lost its field (a constant, or NaN) leaves every block alike,
// whatever texture the dither itself draws. Twice the thumbnail size, so that
// ASCII glyphs are large enough to carry their ink.
TEST_P(PatternsTest, ShowsItsCompositionUnderEveryDither) {
    std::vector<Look> looks;
    for (Dither dither : Dithers::all()) looks.push_back(bareLook(GetParam(), dither));
    const std::vector<QImage> images = renderBatch(looks, 4.0, 2);
    ASSERT_EQ(images.size(), looks.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const std::vector<double> blocks = blockMeans(images[i]);
        const auto [low, high] = std::minmax_element(blocks.begin(), blocks.end());
        EXPECT_GE(*high - *low, 12.0) << "dither " << Dithers::name(looks[i].dither).toStdString();
    }
}

TEST_P(PatternsTest, SeedScaleAndWarpEachChangeThePicture) {
    if (GetParam() == Pattern::image) GTEST_SKIP() << "the photo pattern draws the photo as it is";
    const Look base = bareLook(GetParam(), Dither::smooth);
    Look seeded = base, scaled = base, warped = base;
    seeded.seed = 13;
    scaled.scale = 1.8f;
    warped.warp = 2.5f;
    const std::vector<QImage> images = renderBatch({base, seeded, scaled, warped});
    ASSERT_EQ(images.size(), 4u);
    EXPECT_GE(meanLumaDifference(images[0], images[1]), 6.0) << "seed";
    EXPECT_GE(meanLumaDifference(images[0], images[2]), 6.0) << "scale";
    EXPECT_GE(meanLumaDifference(images[0], images[3]), 3.0) << "warp";
}

// Phase 0 and phase 2048 pi are the same moment of the loop.
TEST_P(PatternsTest, LoopsSeamlesslyAcrossThePhaseWrap) {
    const Look look = bareLook(GetParam(), Dither::smooth);
    const QImage atStart = renderBatch({look}, 0.0).front();
    const QImage atWrap = renderBatch({look}, Renderer::phaseWrap).front();
    ASSERT_FALSE(atStart.isNull());
    ASSERT_FALSE(atWrap.isNull());
    EXPECT_LE(maxChannelDifference(atStart, atWrap), 1);
    // And the loop does move in between.
    const QImage later = renderBatch({look}, 40.0).front();
    if (GetParam() != Pattern::image) {
        EXPECT_GE(meanLumaDifference(atStart, later), 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(AllPatterns, PatternsTest, ::testing::ValuesIn(Patterns::all()), patternName);

// Without a photo the photo pattern is a tonal ramp: dark at the left, light at
// the right, rising steadily, the same down every column.
TEST_F(PatternsTest, ImageWithoutPhotoIsALeftToRightRamp) {
    Look look = bareLook(Pattern::image, Dither::smooth);
    look.palette = 7;  // "Mono": black to white
    look.contrast = 1;
    const QImage image = renderBatch({look}).front();
    ASSERT_FALSE(image.isNull());
    double previous = -1;
    for (int x = 0; x < image.width(); ++x) {
        double low = 255, high = 0, sum = 0;
        for (int y = 0; y < image.height(); ++y) {
            const double value = luma(image.pixel(x, y));
            low = std::min(low, value);
            high = std::max(high, value);
            sum += value;
        }
        EXPECT_LE(high - low, 1.5) << "column " << x;
        const double mean = sum / image.height();
        EXPECT_GE(mean, previous - 1.0) << "column " << x;
        previous = mean;
    }
    EXPECT_LT(luma(image.pixel(0, 50)), 20.0);
    EXPECT_GT(luma(image.pixel(image.width() - 1, 50)), 235.0);
}
