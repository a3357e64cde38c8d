#include "platform/RandomSource.h"

#include <QRandomGenerator>

uint64_t RandomSource::below(uint64_t n) {
    if (n == 0)
        return 0;
    // Lemire's multiply-and-reject: the high word of x * n is uniform in 0 ... n-1
    // once draws whose low word falls in the short first stretch are rejected.
    auto product = static_cast<unsigned __int128>(next64()) * n;
    auto low = static_cast<uint64_t>(product);
    if (low < n) {
        const uint64_t threshold = (0 - n) % n;  // 2^64 mod n
        while (low < threshold) {
            product = static_cast<unsigned __int128>(next64()) * n;
            low = static_cast<uint64_t>(product);
        }
    }
    return static_cast<uint64_t>(product >> 64);
}

RandomSource& RandomSource::system() {
    static SystemRandomSource source;
    return source;
}

uint64_t SystemRandomSource::next64() { return QRandomGenerator::system()->generate64(); }
