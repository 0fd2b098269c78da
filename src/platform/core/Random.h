#pragma once
#include <cstdint>

namespace platform {

/// The one seedable random source of the process, so a seeded headless run replays exactly.
class Random {
public:
    static void Seed(std::uint64_t seed);
    /// Uniform float in [a, b], both ends included.
    static float Range(float a, float b);
    /// Uniform integer in [0, n); 0 when n <= 0.
    static int Index(int n);
    /// Uniform integer in [min, maxExclusive).
    static int RangeInt(int min, int maxExclusive) { return min + Index(maxExclusive - min); }
    /// Uniform float in [0, 1].
    static float Value() { return Range(0.0f, 1.0f); }
    /// True when a uniform draw in [0, 1] is below p.
    static bool Chance(float p) { return Value() < p; }
};

}  // namespace platform
