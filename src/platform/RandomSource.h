#pragma once

#include <cstdint>

// Where random draws come from. The system source is not seeded and not
// reproducible; tests inject a scripted one.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // 64 uniformly random bits.
    virtual uint64_t next64() = 0;

    // An unbiased integer in 0 ... n-1 (n > 0), by multiply-and-reject.
    uint64_t below(uint64_t n);

    // The process-wide system source.
    static RandomSource& system();
};

// The operating system's random bits (QRandomGenerator::system()).
class SystemRandomSource final : public RandomSource {
public:
    uint64_t next64() override;
};
