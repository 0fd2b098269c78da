#include "platform/core/Random.h"

#include <random>

namespace platform {
namespace {
std::mt19937_64& Generator() {
    static std::mt19937_64 generator(0x5eed);
    return generator;
}
}  // namespace

void Random::Seed(std::uint64_t seed) { Generator().seed(seed); }

float Random::Range(float a, float b) {
    // 32 random bits mapped onto [0, 1] inclusive, without the library's distributions,
    // whose output differs between standard libraries.
    const std::uint32_t bits = static_cast<std::uint32_t>(Generator()() >> 32);
    const double u = static_cast<double>(bits) / 4294967295.0;
    return static_cast<float>(a + (static_cast<double>(b) - a) * u);
}

int Random::Index(int n) {
    if (n <= 0) return 0;
    // 32 bits times n fits in 64 bits; the tiny bias for large n does not matter here.
    const std::uint64_t bits = Generator()() >> 32;
    return static_cast<int>((bits * static_cast<std::uint64_t>(n)) >> 32);
}

}  // namespace platform
