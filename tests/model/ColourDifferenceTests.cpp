/*
 * Checks the colour maths against fixed numbers: packed RGB to Lab, the CIEDE2000 difference of
 * two Lab colours, and the palette row measures. The expected value for the closest neighbours is
 * itself computed with labFromRgb and ciede2000, so trust that test only when the first two pass.
 */
#include "model/ColourDifference.h"
#include "model/PaletteMeasures.h"

#include <gtest/gtest.h>

namespace {

// Published reference pairs for CIEDE2000 (Sharma, Wu and Dalal 2005): hue
// differences across the 0/360 seam, near-neutral colours whose hue is
// undefined, large lightness steps and the blue region's rotation term.
TEST(ColourDifference, Ciede2000MatchesTheReferencePairs) {
    // The third and fourth pairs differ only in the last b, 0.0009 against 0.0011, yet expect
    // 7.1792 and 7.2195. Between them the hue difference passes 180 degrees, and the mean hue
    // jumps to the other side.
    const struct {
        Lab first;
        Lab second;
        double expected;
    } pairs[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, 2.49, -0.001}, {50, -2.49, 0.0009}, 7.1792},
        {{50, 2.49, -0.001}, {50, -2.49, 0.0011}, 7.2195},
        {{50, -0.001, 2.49}, {50, 0.0009, -2.49}, 4.8045},
        {{50, -0.001, 2.49}, {50, 0.0011, -2.49}, 4.7461},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{50, 2.5, 0}, {61, -5, 29}, 22.8977},
        {{50, 2.5, 0}, {56, -27, -3}, 31.9030},
        {{50, 2.5, 0}, {58, 24, 15}, 19.4535},
        {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
        {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
        {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
        {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.expected);
        // The expected values have four decimals, so 5e-5 is half a unit of the last one.
        EXPECT_NEAR(ciede2000(pair.first, pair.second), pair.expected, 5e-5);
        // The difference must not depend on the order of its arguments, also at the hue seam.
        EXPECT_NEAR(ciede2000(pair.second, pair.first), pair.expected, 5e-5);
    }
    EXPECT_EQ(ciede2000({40, 10, -20}, {40, 10, -20}), 0.0);
}

TEST(ColourDifference, SrgbColoursConvertToD65Lab) {
    // White and grey reach a = b = 0 only if the reference white matches the white that the RGB
    // conversion yields.
    const struct {
        Rgb colour;
        Lab expected;
    } cases[] = {
        {0x000000, {0, 0, 0}},
        {0xFFFFFF, {100, 0, 0}},
        {0x808080, {53.585, 0, 0}},
        {0xFF0000, {53.241, 80.092, 67.203}},
        {0x0000FF, {32.297, 79.188, -107.860}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        const Lab lab = labFromRgb(c.colour);
        EXPECT_NEAR(lab.L, c.expected.L, 0.01);
        EXPECT_NEAR(lab.a, c.expected.a, 0.01);
        EXPECT_NEAR(lab.b, c.expected.b, 0.01);
    }
}

TEST(PaletteMeasures, RowsAreResampledToFiveStopsInLab) {
    // Three colours: the ends and the middle stay, stops 1 and 3 fall halfway.
    const std::vector<Lab> stops = PaletteMeasures::resampled({0x000000, 0x808080, 0xFFFFFF});
    ASSERT_EQ(stops.size(), 5u);
    EXPECT_NEAR(stops[0].L, 0, 1e-9);
    // Halfway is taken in Lab, 26.79. Averaging the RGB values would give 0x404040 with a
    // lightness near 27.09, which the tolerance rejects.
    EXPECT_NEAR(stops[1].L, 53.585 / 2, 0.01);
    EXPECT_NEAR(stops[2].L, 53.585, 0.01);
    EXPECT_NEAR(stops[3].L, (53.585 + 100) / 2, 0.01);
    EXPECT_NEAR(stops[4].L, 100, 1e-4);

    // A two-colour row and its five-colour resampling are the same ramp.
    const std::vector<Rgb> two = {0x102030, 0xE0D0C0};
    EXPECT_NEAR(PaletteMeasures::rowDifference(two, two), 0.0, 1e-12);
    // The third colour leads back to the start, so the light colour sits at stop 2 instead of stop
    // 4.
    const std::vector<Rgb> shifted = {0x102030, 0xE0D0C0, 0x102030};
    EXPECT_NEAR(PaletteMeasures::rowDifference(two, shifted), PaletteMeasures::rowDifference(shifted, two), 1e-12);
    EXPECT_GT(PaletteMeasures::rowDifference(two, shifted), 10.0);
}

TEST(PaletteMeasures, ClosestNeighboursIsTheSmallestStep) {
    const std::vector<Rgb> row = {0x000000, 0x404040, 0x444444, 0xFFFFFF};
    EXPECT_NEAR(PaletteMeasures::closestNeighbours(row), ciede2000(labFromRgb(0x404040), labFromRgb(0x444444)), 1e-12);
    EXPECT_LT(PaletteMeasures::closestNeighbours(row), 2.0);
}

}  // namespace
