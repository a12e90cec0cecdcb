// A seed of the user's own: the first state the stated rule gives, checked
// against SplitMix64 and MRG32k3a written here from their publications, and
// jumps of 2^100 from that state against a matrix power computed here in
// 128-bit integers.
#include "random/rnp2to191.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

using rnp2to191::RNP2to191;
using u64 = std::uint64_t;
using i128 = __int128;

constexpr std::int64_t m1 = 4294967087;
constexpr std::int64_t m2 = 4294944443;

// SplitMix64 as Vigna's splitmix64.c writes it.
u64 splitMix(u64& x)
{
    u64 z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// The published state, oldest first: s10 s11 s12 s20 s21 s22.
using State = std::array<std::int64_t, 6>;

// The documented rule: six SplitMix64 words from the seed, each taken to
// 1 + (z mod (m - 1)) of its component's modulus.
State ruleState(std::uint32_t seed)
{
    u64 x = seed;
    State s{};
    for (int i = 0; i < 6; ++i) {
        const std::int64_t m = i < 3 ? m1 : m2;
        s[i] = 1 + static_cast<std::int64_t>(splitMix(x) % static_cast<u64>(m - 1));
    }
    return s;
}

State stateOf(const RNP2to191& g)
{
    return {g.x1[2], g.x1[1], g.x1[0], g.x2[2], g.x2[1], g.x2[0]};
}

std::int64_t mod(i128 a, std::int64_t m)
{
    i128 r = a % m;
    return static_cast<std::int64_t>(r < 0 ? r + m : r);
}

// One output of MRG32k3a from the published state (L'Ecuyer 1999), which
// the state then advances past.
double nextUniform(State& s)
{
    const std::int64_t p1 = mod(i128{1403580} * s[1] - i128{810728} * s[0], m1);
    const std::int64_t p2 = mod(i128{527612} * s[5] - i128{1370589} * s[3], m2);
    s = {s[1], s[2], p1, s[4], s[5], p2};
    const std::int64_t z = mod(i128{p1} - p2, m1);
    const double norm = 1.0 / (m1 + 1.0);
    return z > 0 ? static_cast<double>(z) * norm : static_cast<double>(m1) / (m1 + 1.0);
}

using Matrix = std::array<std::array<std::int64_t, 3>, 3>;

Matrix times(const Matrix& a, const Matrix& b, std::int64_t m)
{
    Matrix c{};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) {
            i128 sum = 0;
            for (int j = 0; j < 3; ++j)
                sum += i128{a[r][j]} * b[j][k];
            c[r][k] = mod(sum, m);
        }
    return c;
}

// The state 2^100 steps on: the one-step matrices on (oldest, middle,
// newest) squared 100 times.
State jumped2to100(const State& s)
{
    Matrix A1{{{0, 1, 0}, {0, 0, 1}, {m1 - 810728, 1403580, 0}}};
    Matrix A2{{{0, 1, 0}, {0, 0, 1}, {m2 - 1370589, 0, 527612}}};
    for (int i = 0; i < 100; ++i) {
        A1 = times(A1, A1, m1);
        A2 = times(A2, A2, m2);
    }
    State out{};
    for (int r = 0; r < 3; ++r) {
        out[r] = mod(i128{A1[r][0]} * s[0] + i128{A1[r][1]} * s[1] + i128{A1[r][2]} * s[2], m1);
        out[3 + r] = mod(i128{A2[r][0]} * s[3] + i128{A2[r][1]} * s[4] + i128{A2[r][2]} * s[5], m2);
    }
    return out;
}

TEST(SeedState, SplitMixAsPublished)
{
    // The first outputs of splitmix64.c from the state 0.
    u64 x = 0;
    EXPECT_EQ(splitMix(x), 0xe220a8397b1dcdafULL);
    EXPECT_EQ(splitMix(x), 0x6e789e6aa1b965f4ULL);
    EXPECT_EQ(splitMix(x), 0x06c45d188009454fULL);
}

TEST(SeedState, TheStateFollowsTheRuleAndDrawsAsMrg32k3a)
{
    for (const std::uint32_t seed : {1u, 2u, 12345u, 20250101u, 4294967295u}) {
        SCOPED_TRACE(seed);
        RNP2to191 g(seed);
        State want = ruleState(seed);
        EXPECT_EQ(stateOf(g), want);
        for (int i = 0; i < 6; ++i) {
            EXPECT_GE(want[i], 1);
            EXPECT_LT(want[i], i < 3 ? m1 : m2);
        }
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(g.uni(), nextUniform(want)) << "uniform " << i;
    }
    EXPECT_NE(stateOf(RNP2to191(1)), stateOf(RNP2to191(2)));
    EXPECT_NE(stateOf(RNP2to191(1)), stateOf(RNP2to191()));
}

// The chains' streams start 2^100 steps apart from a seed as from the
// generator's own.
TEST(SeedState, JumpsOf2to100FromASeed)
{
    for (const std::uint32_t seed : {7u, 4294967295u}) {
        SCOPED_TRACE(seed);
        RNP2to191 g(seed);
        State want = ruleState(seed);
        for (int stream = 1; stream <= 4; ++stream) {
            g.Jump2toj(100);
            want = jumped2to100(want);
            EXPECT_EQ(stateOf(g), want) << "stream " << stream;
        }
    }
}

}  // namespace
