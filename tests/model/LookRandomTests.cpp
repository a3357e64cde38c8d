/*
 * Tests how Look::random turns raw 64-bit values into a look, and how uniforms() lays a look out
 * as floats. A scripted source feeds prepared values to Look::random, so a test picks the outcome
 * of each bounded draw and compares the finished look with exact numbers. The script must queue
 * its values in the order in which Look::random draws and for the same bounds, or later fields
 * come out wrong. The last tests fill looks by hand and check the block: twelve settings, the
 * colour count at index 12, then five RGB slots.
 */
#include "model/Look.h"
#include "model/Palette.h"
#include "platform/RandomSource.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <deque>

namespace {

// Hands out prepared 64-bit values and counts how many were taken.
class ScriptedRandom final : public RandomSource {
public:
    // The count goes up before the queue is checked, so taken includes a call made after the
    // script has run out.
    uint64_t next64() override {
        ++taken;
        if (values.empty()) {
            ADD_FAILURE() << "more draws than scripted";
            return 0;
        }
        const uint64_t v = values.front();
        values.pop_front();
        return v;
    }

    // Scripts below(n) to give k: the value in the middle of k's stretch, so
    // its low word is never in the rejected part.
    ScriptedRandom& then(uint64_t n, uint64_t k) {
        // For n = 6 and k = 5 this is 11 * 2^63 / 6, about 0.917 of the 64-bit range. Times 6 that
        // is 5.5 * 2^64: the high word is 5 and the low word is close to 2^63. The quotient fits
        // 64 bits as long as k is below n.
        values.push_back(uint64_t(((unsigned __int128)(2 * k + 1) << 63) / n));
        return *this;
    }
    // A value below(n) rejects for every n that is not a power of two.
    ScriptedRandom& rejected() {
        // Zero times n leaves a low word of 0, which is below 2^64 mod n unless n divides 2^64.
        // The draw then takes another value, so a then() with the same bound has to follow.
        values.push_back(0);
        return *this;
    }

    std::deque<uint64_t> values;
    int taken = 0;
};

// Picks run from 0 to 2^24 inclusive, so a pick times 2^-24 covers 0 to 1 with both ends
// reachable. A float holds each of these picks exactly.
constexpr uint64_t floatDraw = (uint64_t(1) << 24) + 1;
constexpr uint64_t top = uint64_t(1) << 24;

// Holds picks, not final field values, in the order they are drawn. The tests fill it by position,
// so moving a member changes the meaning of their braced lists.
struct Draws {
    uint64_t pattern, palette, dither, pixel;
    uint64_t scale, warp, speed, contrast, vignette;
    uint64_t seed, invert;
};

ScriptedRandom script(const Draws& d) {
    ScriptedRandom random;
    // The 35 patterns are the 36 cases without image, and the 11 dithers are table entries with
    // one case listed twice. The pixel pick chooses among six sizes.
    random.then(35, d.pattern).then(222, d.palette).then(11, d.dither).then(6, d.pixel);
    for (uint64_t v : {d.scale, d.warp, d.speed, d.contrast, d.vignette})
        random.then(floatDraw, v);
    // The invert pick has six outcomes: the tests expect true for 0 and false for 3 and 5.
    random.then(100, d.seed).then(6, d.invert);
    return random;
}

// Stricter than == on floats, because 0.0f and -0.0f have different bits.
uint32_t bits(float v) {
    return std::bit_cast<uint32_t>(v);
}

TEST(RandomLookTest, LowestDraws) {
    ScriptedRandom random = script({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const Look look = Look::random(std::nullopt, random);
    // Four choices, five floats, then seed and invert make 11 draws. Together with the empty queue
    // this shows that no draw was skipped, added or repeated.
    EXPECT_EQ(random.taken, 11);
    EXPECT_TRUE(random.values.empty());
    EXPECT_EQ(look.pattern, Pattern::flow);
    EXPECT_EQ(look.palette, 0);
    EXPECT_EQ(look.dither, Dither::posterize);
    EXPECT_EQ(look.pixel, 4);
    EXPECT_EQ(look.levels, 5);  // Ember has five colours
    EXPECT_EQ(bits(look.scale), bits(0.7f));
    EXPECT_EQ(bits(look.warp), bits(0.4f));
    EXPECT_EQ(bits(look.speed), bits(0.15f));
    EXPECT_EQ(bits(look.contrast), bits(1.0f));
    EXPECT_EQ(bits(look.vignette), bits(0.1f));
    EXPECT_EQ(look.seed, 0);
    EXPECT_TRUE(look.invert);
    // Offset and grain are not drawn, so they have these values whatever the script holds.
    EXPECT_EQ(look.offset, 0);
    EXPECT_EQ(bits(look.grain), bits(0.04f));
    EXPECT_FALSE(look.imagePath);
    EXPECT_FALSE(look.custom);
}

TEST(RandomLookTest, HighestDrawsGiveTheUpperEndsExactly) {
    // Each pick is its bound minus one. A pick of 2^24 becomes the fraction 1.0, and low + (high -
    // low) * 1.0 has to land on the high end bit for bit even though the span was rounded. Pattern
    // pick 34 becomes raw 35, since picks from 7 up step over image.
    ScriptedRandom random = script({34, 221, 10, 5, top, top, top, top, top, 99, 5});
    const Look look = Look::random(QStringLiteral("/photos/p.png"), random);
    EXPECT_EQ(random.taken, 11);
    EXPECT_EQ(look.pattern, Pattern::neuro);
    EXPECT_EQ(look.palette, 221);
    EXPECT_EQ(look.dither, Dither::benday);
    EXPECT_EQ(look.pixel, 16);
    EXPECT_EQ(look.levels, float(Palette::row(221).hex.size()));
    EXPECT_EQ(bits(look.scale), bits(1.6f));
    EXPECT_EQ(bits(look.warp), bits(1.6f));
    EXPECT_EQ(bits(look.speed), bits(0.5f));
    EXPECT_EQ(bits(look.contrast), bits(1.4f));
    EXPECT_EQ(bits(look.vignette), bits(0.35f));
    EXPECT_EQ(look.seed, 99);
    EXPECT_FALSE(look.invert);
    // The photo path is kept even though neuro does not draw photos.
    EXPECT_EQ(look.imagePath, QStringLiteral("/photos/p.png"));
}

TEST(RandomLookTest, TableLookups) {
    struct Case {
        // Serves as the pattern pick and, once reduced to their bounds, as the dither and pixel
        // picks too.
        uint64_t index;
        Pattern pattern;
        Dither dither;
    };
    // Pattern choices skip image; the dither table lists bayer8 twice.
    const Case cases[] = {
        {1, Pattern::mesh, Dither::bayer4},     {2, Pattern::plasma, Dither::bayer8},
        {3, Pattern::ripple, Dither::bayer8},   {4, Pattern::aurora, Dither::noise},
        {5, Pattern::cells, Dither::halftone},  {6, Pattern::topo, Dither::lines},
        {7, Pattern::whorl, Dither::diamond},   {8, Pattern::sonar, Dither::smooth},
        {9, Pattern::mosh, Dither::ascii},      {10, Pattern::weave, Dither::benday},
        {33, Pattern::dots, Dither::benday},
    };
    const float pixels[] = {4, 6, 8, 10, 12, 16};
    for (const Case& c : cases) {
        // Index 33 shows the reduction: the dither pick is capped at 10, which is benday, and the
        // pixel pick is 33 % 6 = 3, which is size 10.
        ScriptedRandom random = script({c.index, 0, std::min<uint64_t>(c.index, 10), c.index % 6, 0, 0, 0, 0, 0, 0, 1});
        const Look look = Look::random(std::nullopt, random);
        EXPECT_EQ(look.pattern, c.pattern) << c.index;
        EXPECT_EQ(look.dither, c.dither) << c.index;
        EXPECT_EQ(look.pixel, pixels[c.index % 6]) << c.index;
    }
}

TEST(RandomLookTest, LevelsFollowThePaletteRow) {
    // These rows have 5, 2, 3, 3, 3 and 4 colours, so a fixed level count could not pass.
    for (uint64_t row : {0, 8, 10, 139, 214, 221}) {
        ScriptedRandom random = script({0, row, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        const Look look = Look::random(std::nullopt, random);
        EXPECT_EQ(look.palette, int64_t(row));
        EXPECT_EQ(look.levels, float(Palette::row(int64_t(row)).hex.size())) << row;
    }
    // Repeats row 8 against a literal 2, so the check does not rest on Palette::row() alone.
    ScriptedRandom paper = script({0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Look::random(std::nullopt, paper).levels, 2);
}

TEST(RandomLookTest, FloatDrawIsComputedInSinglePrecision) {
    // As fractions these are 0.5, 1 - 2^-24 and 2^-24, each exact in a float.
    const uint64_t half = top / 2, last = top - 1, one = 1;
    ScriptedRandom random = script({0, 0, 0, 0, half, last, one, half, last, 42, 3});
    const Look look = Look::random(std::nullopt, random);
    // 1.6f - 0.7f is 0.90000004f in single precision.
    const float span = 1.6f - 0.7f;
    // This is one float step above 0.9f, so a span worked out in double from 1.6 and 0.7 would
    // give other bits.
    EXPECT_EQ(bits(span), bits(0.90000004f));
    EXPECT_EQ(bits(look.scale), bits(0.7f + span * 0.5f));
    const float warpSpan = 1.6f - 0.4f;
    EXPECT_EQ(bits(look.warp), bits(0.4f + warpSpan * (float(last) * 0x1p-24f)));
    EXPECT_LE(look.warp, 1.6f);
    // The smallest non-zero pick adds 0.35 * 2^-24, about 1.4 float steps at 0.15, so the sum
    // rounds to one step above the lower end.
    EXPECT_EQ(bits(look.speed), bits(0.15f + (0.5f - 0.15f) * 0x1p-24f));
    EXPECT_GT(look.speed, 0.15f);
    EXPECT_EQ(bits(look.contrast), bits(1.0f + (1.4f - 1.0f) * 0.5f));
    EXPECT_EQ(bits(look.vignette), bits(0.1f + (0.35f - 0.1f) * (float(last) * 0x1p-24f)));
    EXPECT_EQ(look.seed, 42);
    EXPECT_FALSE(look.invert);
}

TEST(RandomLookTest, RejectedDrawsAreRetriedInPlace) {
    const Draws draws = {12, 100, 4, 2, 5, 6, 7, 8, 9, 50, 0};
    ScriptedRandom direct = script(draws);
    const Look expected = Look::random(std::nullopt, direct);

    // Every bounded draw first meets a value in the rejected stretch.
    ScriptedRandom retried;
    // None of these bounds is a power of two, so the zero queued before each pick is rejected by
    // all of them.
    const uint64_t bounds[] = {35, 222, 11, 6, floatDraw, floatDraw, floatDraw, floatDraw, floatDraw, 100, 6};
    const uint64_t picks[] = {12, 100, 4, 2, 5, 6, 7, 8, 9, 50, 0};
    for (size_t i = 0; i < std::size(bounds); ++i)
        retried.rejected().then(bounds[i], picks[i]);
    const Look look = Look::random(std::nullopt, retried);
    // Eleven draws with two values each. The result matches the direct run only if a rejected
    // value is replaced within its own draw and the later draws stay in step.
    EXPECT_EQ(retried.taken, 22);
    EXPECT_EQ(look, expected);
    EXPECT_EQ(look.pattern, Pattern::metal);  // index 12 is raw 13: image is skipped
}

TEST(RandomLookTest, SystemSourceKeepsTheRules) {
    // No source is passed here, so the values are not known in advance and the checks are ranges
    // and fixed relations.
    for (int i = 0; i < 300; ++i) {
        // The explicit optional gives both branches of the conditional a common type; a plain
        // QString and nullopt have none.
        const Look look = Look::random(i % 2 ? std::optional<QString>(QStringLiteral("/a.png")) : std::nullopt);
        EXPECT_NE(look.pattern, Pattern::image);
        EXPECT_GE(look.palette, 0);
        EXPECT_LT(look.palette, 222);
        EXPECT_EQ(look.levels, float(Palette::row(look.palette).hex.size()));
        EXPECT_EQ(look.seed, std::floor(look.seed));
        EXPECT_GE(look.seed, 0);
        EXPECT_LE(look.seed, 99);
        EXPECT_GE(look.scale, 0.7f);
        EXPECT_LE(look.scale, 1.6f);
        EXPECT_GE(look.warp, 0.4f);
        EXPECT_LE(look.warp, 1.6f);
        EXPECT_GE(look.speed, 0.15f);
        EXPECT_LE(look.speed, 0.5f);
        EXPECT_GE(look.contrast, 1.0f);
        EXPECT_LE(look.contrast, 1.4f);
        EXPECT_GE(look.vignette, 0.1f);
        EXPECT_LE(look.vignette, 0.35f);
        EXPECT_EQ(look.offset, 0);
        EXPECT_EQ(look.grain, 0.04f);
        EXPECT_FALSE(look.custom);
        EXPECT_EQ(look.imagePath.has_value(), i % 2 == 1);
    }
}

// ---- The look block ----

std::array<float, 3> channels(Rgb colour) {
    // The masks drop the bits above the 24 colour bits, so 0xFF123456 gives the same channels as
    // 0x123456.
    return {float((colour >> 16) & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
            float(colour & 0xFF) / 255.0f};
}

void expectSlots(const std::array<float, Look::uniformCount>& block, const std::vector<Rgb>& slots) {
    // A wrong count ends this helper before it indexes slots. The last float it reads is 13 + 3 *
    // 4 + 2 = 27.
    ASSERT_EQ(slots.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        const auto rgb = channels(slots[i]);
        for (size_t c = 0; c < 3; ++c)
            EXPECT_EQ(block[13 + 3 * i + c], rgb[c]) << "slot " << i << " channel " << c;
    }
}

TEST(LookBlockTest, DefaultLook) {
    const auto block = Look().uniforms();
    // In block order: pattern, dither, pixel, levels, scale, warp, contrast, offset, grain,
    // vignette, invert, seed and colour count.
    const float head[] = {0, 3, 8, 5, 1, 1, 1.15f, 0, 0.04f, 0.25f, 0, 12, 5};
    for (size_t i = 0; i < std::size(head); ++i)
        EXPECT_EQ(bits(block[i]), bits(head[i])) << i;
    // The first slot is spelled out as 0x0B, 0x05 and 0x03 over 255, without the channels()
    // helper, so a mistake in the helper cannot hide one in the block.
    EXPECT_EQ(block[13], 11.0f / 255.0f);
    EXPECT_EQ(block[14], 5.0f / 255.0f);
    EXPECT_EQ(block[15], 3.0f / 255.0f);
    expectSlots(block, {0x0B0503, 0x5A0E02, 0xE0440E, 0xFFB347, 0xFFF1C9});
}

TEST(LookBlockTest, ColourSources) {
    struct Case {
        const char* name;
        int64_t palette;
        std::optional<std::vector<Rgb>> custom;
        float n;
        std::vector<Rgb> slots;
    };
    // The colour count stays within 2 to 5. One custom colour still counts as 2, seven are cut to
    // the first five, and unused slots repeat the last colour. Palette 8 + 222 * 3 = 674 wraps to
    // row 8.
    const Case cases[] = {
        {"Paper", 8, std::nullopt, 2, {0x1B1B1F, 0xE9E4D8, 0xE9E4D8, 0xE9E4D8, 0xE9E4D8}},
        {"Paper by modulo", 8 + 222 * 3, std::nullopt, 2, {0x1B1B1F, 0xE9E4D8, 0xE9E4D8, 0xE9E4D8, 0xE9E4D8}},
        {"Cobalt", 10, std::nullopt, 3, {0x000A2E, 0x0033CC, 0xF2F2F2, 0xF2F2F2, 0xF2F2F2}},
        {"Tide by modulo", 223, std::nullopt, 5, {0x020816, 0x0B2A5B, 0x1F7AE0, 0x7FD4FF, 0xE9FBFF}},
        {"single custom", 1, std::vector<Rgb>{0xFF0000}, 2, {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000}},
        {"seven customs", 1, std::vector<Rgb>{1, 2, 3, 4, 5, 6, 7}, 5, {1, 2, 3, 4, 5}},
        {"three customs", 1, std::vector<Rgb>{0x102030, 0x405060, 0x708090}, 3,
         {0x102030, 0x405060, 0x708090, 0x708090, 0x708090}},
        {"empty custom uses the row", 8, std::vector<Rgb>{}, 2,
         {0x1B1B1F, 0xE9E4D8, 0xE9E4D8, 0xE9E4D8, 0xE9E4D8}},
        {"top bits ignored", 0, std::vector<Rgb>{0xFF123456, 0xAB000000}, 2,
         {0x123456, 0x000000, 0x000000, 0x000000, 0x000000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Look look;
        look.palette = c.palette;
        look.custom = c.custom;
        const auto block = look.uniforms();
        EXPECT_EQ(block[12], c.n);
        expectSlots(block, c.slots);
    }
}

TEST(LookBlockTest, FieldsInPlace) {
    Look look;
    look.pattern = Pattern::neuro;
    look.dither = Dither::benday;
    look.pixel = 16;
    look.levels = 3;
    look.scale = 1.25f;
    look.warp = 0.5f;
    look.speed = 0.49f;  // not in the block
    look.contrast = 1.3f;
    look.offset = -0.75f;
    look.grain = 0.1f;
    look.vignette = 0.33f;
    look.invert = true;
    look.seed = 77;
    const auto block = look.uniforms();
    // The twelve values all differ, so two swapped fields cannot cancel out. Levels stays 3
    // although the default palette has five colours.
    const float head[] = {35, 9, 16, 3, 1.25f, 0.5f, 1.3f, -0.75f, 0.1f, 0.33f, 1, 77};
    for (size_t i = 0; i < std::size(head); ++i)
        EXPECT_EQ(bits(block[i]), bits(head[i])) << i;
    // No colour byte over 255 equals 0.49f either (125 / 255 is about 0.4902), so a match could
    // only be the speed.
    for (float v : block)
        EXPECT_NE(v, 0.49f);
}

}  // namespace
