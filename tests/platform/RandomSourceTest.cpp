#include "platform/RandomSource.h"

#include <gtest/gtest.h>

#include <deque>
#include <limits>

namespace {

// Hands out a fixed list of draws and fails the test when asked for more
// (then answers all ones, a draw that is never rejected, so below() ends).
class ScriptedSource final : public RandomSource {
public:
    explicit ScriptedSource(std::deque<uint64_t> draws) : draws_(std::move(draws)) {}
    uint64_t next64() override {
        if (draws_.empty()) {
            ADD_FAILURE() << "more draws than scripted";
            return std::numeric_limits<uint64_t>::max();
        }
        const uint64_t draw = draws_.front();
        draws_.pop_front();
        ++used;
        return draw;
    }
    int used = 0;

private:
    std::deque<uint64_t> draws_;
};

constexpr uint64_t maxDraw = std::numeric_limits<uint64_t>::max();
constexpr uint64_t half = uint64_t(1) << 63;

struct BelowCase {
    const char* name;
    uint64_t n;
    std::deque<uint64_t> draws;
    uint64_t expected;
    int drawsUsed;
};

TEST(RandomSourceTest, BelowMapsDrawsAndRejectsTheBiasedStretch) {
    const std::vector<BelowCase> cases = {
        {"oneIsAlwaysZero", 1, {maxDraw}, 0, 1},
        {"zeroDrawZeroAcceptedForOne", 1, {0}, 0, 1},
        {"lowestOfTwo", 2, {0}, 0, 1},
        {"highestOfTwo", 2, {maxDraw}, 1, 1},
        {"middleOfTen", 10, {half + 1}, 5, 1},
        // half * 10 has low word 0, inside the 2^64 mod 10 = 6 rejected stretch.
        {"tenRejectsHalf", 10, {half, half + 1}, 5, 2},
        // 2^64 mod 3 is 1: the draw 0 (low word 0) is the one biased draw.
        {"threeRejectsZero", 3, {0, maxDraw}, 2, 2},
        {"threeAcceptsOne", 3, {1}, 0, 1},
        // n = 2^63 + 1 rejects low words below 2^63 - 1, almost half of them.
        {"hugeAcceptsOne", half + 1, {1}, 0, 1},
        {"hugeRejectsTwice", half + 1, {2, 4, maxDraw}, half, 3},
        {"largestN", maxDraw, {maxDraw}, maxDraw - 1, 1},
        {"largestNRejectsZero", maxDraw, {0, 1}, 0, 2},
        {"powerOfTwoNeverRejects", uint64_t(1) << 32, {0}, 0, 1},
        {"zeroNeedsNoDraw", 0, {}, 0, 0},
    };
    for (const auto& c : cases) {
        ScriptedSource source(c.draws);
        EXPECT_EQ(source.below(c.n), c.expected) << c.name;
        EXPECT_EQ(source.used, c.drawsUsed) << c.name;
    }
}

TEST(RandomSourceTest, BelowSpreadsEvenlyOverASmallRange) {
    // Evenly spaced draws over the whole 64-bit range land evenly on 0 ... n-1.
    const uint64_t n = 7;
    const uint64_t steps = 7000;
    std::deque<uint64_t> draws;
    for (uint64_t i = 0; i < steps; ++i)
        draws.push_back(maxDraw / steps * i + 12345);
    ScriptedSource source(draws);
    std::vector<int> counts(n);
    for (uint64_t i = 0; i < steps; ++i)
        ++counts.at(source.below(n));
    for (uint64_t v = 0; v < n; ++v)
        EXPECT_NEAR(counts[v], int(steps / n), 1) << v;
}

TEST(RandomSourceTest, SystemSourceStaysInRange) {
    auto& source = RandomSource::system();
    for (uint64_t n : {uint64_t(1), uint64_t(2), uint64_t(3), uint64_t(36), half + 1, maxDraw})
        for (int i = 0; i < 200; ++i)
            ASSERT_LT(source.below(n), n);
    // 64 draws all equal would mean the source is stuck.
    const uint64_t first = source.next64();
    bool differs = false;
    for (int i = 0; i < 64 && !differs; ++i)
        differs = source.next64() != first;
    EXPECT_TRUE(differs);
}

}  // namespace
