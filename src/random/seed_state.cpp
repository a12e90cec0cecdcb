/*
 * Derives both state components from one running SplitMix64 sequence, so the order of the draws
 * fixes the result.
 */
#include "random/seed_state.h"

namespace rnp2to191 {

std::uint64_t splitMix64(std::uint64_t& state)
{
    state += 0x9E3779B97F4A7C15u;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

SeedState seedState(std::uint32_t seed, std::int64_t m1, std::int64_t m2)
{
    std::uint64_t mixer = seed;
    // Captures the mixer by reference so that each call moves it on; a remainder of 0 gives 1, m -
    // 2 gives m - 1.
    const auto word = [&mixer](std::int64_t m) {
        return 1 + static_cast<std::int64_t>(splitMix64(mixer) % static_cast<std::uint64_t>(m - 1));
    };
    SeedState s{};
    for (std::int64_t& w : s.first)
        w = word(m1);
    for (std::int64_t& w : s.second)
        w = word(m2);
    return s;
}

}  // namespace rnp2to191
