// The generator's first state made from a seed of the user's own, so that
// two runs with different seeds draw different random numbers while every
// run with one seed draws the same.
//
// The rule: a SplitMix64 sequence (Steele, Lea and Flood, "Fast splittable
// pseudorandom number generators", OOPSLA 2014) started at the seed N gives
// six 64-bit words z1..z6. Each word becomes 1 + (z mod (m - 1)), in
// 1..m - 1, with m the modulus of its component: z1, z2, z3 are component
// 1's state oldest first (as the published generator lists it, s10 s11
// s12), z4, z5, z6 component 2's (s20 s21 s22). Every word thus lies inside
// its component's modulus and none is zero, so neither component's state is
// all zero, which would make it stay at zero.
#pragma once

#include <cstdint>

namespace rnp2to191 {

// One step of SplitMix64: advances `state` and returns the next output.
std::uint64_t splitMix64(std::uint64_t& state);

// Component 1's state (s10, s11, s12) and component 2's (s20, s21, s22),
// oldest first, for the seed N.
struct SeedState {
    std::int64_t first[3];
    std::int64_t second[3];
};

SeedState seedState(std::uint32_t seed, std::int64_t m1, std::int64_t m2);

}  // namespace rnp2to191
