/*
 * Pins a two-component recurrence generator to fixed values and to independent arithmetic. Every
 * default-constructed generator starts from the same seed, so two objects can run side by side and
 * be compared slot by slot. Jumps are checked against counted single steps where that is
 * affordable and against each other where it is not. The modular helpers are compared with 128-bit
 * products, and hand-set states drive the output to both ends of its range.
 */
#include "random/rnp2to191.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace {

using rnp2to191::RNP2to191;

// Slots 0-2 of both components; slot 3 is scratch and not part of the state.
void expectSameState(const RNP2to191& a, const RNP2to191& b, const char* what)
{
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a.x1[i], b.x1[i]) << what << ": x1 slot " << i;
        EXPECT_EQ(a.x2[i], b.x2[i]) << what << ": x2 slot " << i;
    }
}

TEST(RNP2to191, ConstantsAndSeed)
{
    const RNP2to191 g;
    EXPECT_EQ(g.m1, 4294967087);
    EXPECT_EQ(g.m2, 4294944443);
    // The divisor is m1 + 1, so residues 1 to m1 map strictly between 0 and 1.
    EXPECT_EQ(g.norm, 1.0 / 4294967088.0);
    EXPECT_EQ(g.umax, 4294967087.0 / 4294967088.0);
    EXPECT_LT(g.umax, 1.0);
    EXPECT_LT(g.umax, g.m1 * g.norm);  // the product rounds one ulp higher
    EXPECT_EQ(g.x1[0], 3);
    EXPECT_EQ(g.x1[1], 2);
    EXPECT_EQ(g.x1[2], 1);
    EXPECT_EQ(g.x2[0], 6);
    EXPECT_EQ(g.x2[1], 5);
    EXPECT_EQ(g.x2[2], 4);
}

TEST(RNP2to191, FirstUniformsFromTheSeed)
{
    RNP2to191 g;
    const double first = g.uni();
    // From the seed, component 1 gives 1403580 * 2 - 810728 * 1 = 1996432 and component 2 gives
    // 527612 * 6 - 1370589 * 4 = -2316684, which is 4292627759 mod m2. Their difference is
    // negative, and adding m1 makes it 4335760.
    EXPECT_EQ(first, 4335760 * g.norm);
    EXPECT_EQ(first, 0.0010094978404174444);
    // Published to 15-16 digits: within one part in 1e15.
    const double next[] = {0.595003783879985, 0.3578345376135744, 0.2223408267011149};
    for (double expected : next)
        EXPECT_NEAR(g.uni(), expected, 1e-15);
}

TEST(RNP2to191, FirstNormalsFromTheSeed)
{
    RNP2to191 g;
    RNP2to191 counter;
    EXPECT_NEAR(g.normal(), -0.62608744316, 1e-10);
    // Uniforms 1 and 2 map to about (-0.998, 0.190), whose squared length 1.03 lies outside the
    // unit circle. Uniforms 3 and 4 are accepted, hence four steps.
    for (int i = 0; i < 4; ++i)  // the first pair is rejected
        counter.uni();
    expectSameState(g, counter, "after the first normal");
    // The second call draws a fresh pair; the unused coordinate of the first pair is not kept, so
    // the state moves two steps on.
    EXPECT_NEAR(g.normal(), -0.62117182536, 1e-10);
    counter.uni();
    counter.uni();
    expectSameState(g, counter, "after the second normal");
}

TEST(RNP2to191, NormalMSScalesAndShifts)
{
    RNP2to191 g;
    RNP2to191 h;
    for (int i = 0; i < 100; ++i) {
        const double z = h.normal();
        EXPECT_EQ(g.normalMS(1.5, 0.25), z * 0.25 + 1.5);
    }
}

TEST(RNP2to191, JumpOf2to100FromTheSeed)
{
    RNP2to191 g;
    g.Jump2toj(100);
    const std::int64_t x1[] = {650867096, 1618190234, 1893178227};
    const std::int64_t x2[] = {730148091, 871497593, 559115736};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g.x1[i], x1[i]) << "x1 slot " << i;
        EXPECT_EQ(g.x2[i], x2[i]) << "x2 slot " << i;
    }
    EXPECT_NEAR(g.uni(), 0.3577674842475999, 1e-16);
}

TEST(RNP2to191, JumpOf2tojEqualsThatManySteps)
{
    for (std::int32_t j = 1; j <= 12; ++j) {
        // Start away from the seed so all slots are large.
        RNP2to191 jumped;
        for (int i = 0; i < 7; ++i)
            jumped.uni();
        RNP2to191 stepped = jumped;
        jumped.Jump2toj(j);
        // One uni() call is one step of the recurrence, so j = 12 costs 4096 calls.
        for (long i = 0; i < (1L << j); ++i)
            stepped.uni();
        expectSameState(jumped, stepped, "jump");
        EXPECT_EQ(jumped.uni(), stepped.uni()) << "j = " << j;
    }
}

TEST(RNP2to191, JumpsAddUp)
{
    // Stepping cannot reach such distances, but 2^100 + 2^100 = 2^101 must hold for the jumps
    // themselves.
    RNP2to191 twice;
    twice.Jump2toj(100);
    twice.Jump2toj(100);
    RNP2to191 once;
    once.Jump2toj(101);
    expectSameState(twice, once, "2 x 2^100 vs 2^101");
}

TEST(RNP2to191, NonPositiveJumpChangesNothing)
{
    for (std::int32_t j : {0, -1, -100}) {
        RNP2to191 g;
        g.uni();
        const RNP2to191 before = g;
        g.Jump2toj(j);
        expectSameState(g, before, "non-positive jump");
        // The scratch slots are compared too, because a jump that does nothing must not even write
        // there.
        EXPECT_EQ(g.x1[3], before.x1[3]);
        EXPECT_EQ(g.x2[3], before.x2[3]);
    }
}

TEST(RNP2to191, DivModPIsNonNegative)
{
    // The % operator truncates toward zero, so -7 % 5 is -2 and needs 5 added to give 3. An exact
    // multiple such as -5 must stay 0 and not become 5.
    const struct {
        std::int64_t a, m, expected;
    } cases[] = {{7, 5, 2}, {-7, 5, 3}, {-5, 5, 0}, {0, 5, 0}, {4, 5, 4}, {-1, 4294967087, 4294967086}};
    for (const auto& c : cases)
        EXPECT_EQ(RNP2to191::DivModP(c.a, c.m), c.expected) << c.a << " mod " << c.m;
}

TEST(RNP2to191, MultDivModPKnownCases)
{
    const std::int64_t m1 = 4294967087;
    const std::int64_t two31 = std::int64_t{1} << 31;
    // The plain product is close to 2^64 and would overflow a signed 64-bit integer.
    EXPECT_EQ(RNP2to191::MultDivModP(m1 - 1, m1 - 1, m1), 1);  // (-1)^2
    // Since 2^32 mod m1 is 209, the result is 2^30 * 209 reduced by 52 * m1.
    EXPECT_EQ(RNP2to191::MultDivModP(two31, two31, m1), 1073752692);  // 2^62 mod m1
    EXPECT_EQ(RNP2to191::MultDivModP(0, m1 - 1, m1), 0);
    EXPECT_EQ(RNP2to191::MultDivModP(m1 - 1, 0, m1), 0);
    EXPECT_EQ(RNP2to191::MultDivModP(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF), 0);
}

TEST(RNP2to191, MultDivModPAgainstWideArithmetic)
{
    std::mt19937_64 rng(42);
    std::uniform_int_distribution<std::int64_t> factor(0, 0xFFFFFFFF);
    std::uniform_int_distribution<std::int64_t> modulus(1, 0xFFFFFFFF);
    for (int i = 0; i < 200000; ++i) {
        // Bias a quarter of the factors to the top of the range, where the split matters.
        const std::int64_t A = i % 4 == 0 ? 0xFFFFFFFF - (factor(rng) & 0xFF) : factor(rng);
        const std::int64_t B = factor(rng);
        const std::int64_t M = i % 3 == 0 ? 4294967087 : modulus(rng);
        // The cast widens A before the multiplication, so the product is exact.
        const auto expected = static_cast<std::int64_t>(static_cast<unsigned __int128>(A) * B % M);
        ASSERT_EQ(RNP2to191::MultDivModP(A, B, M), expected) << A << " * " << B << " mod " << M;
    }
}

// Square-and-multiply: result * b^exponent keeps its value mod m through the loop. Exponent 5
// (binary 101) multiplies in b and b^4. The base must not be negative, and exponent 0 returns 1.
std::int64_t powMod(std::int64_t base, std::int64_t exponent, std::int64_t m)
{
    unsigned __int128 result = 1;
    unsigned __int128 b = static_cast<unsigned __int128>(base);
    for (; exponent > 0; exponent >>= 1) {
        if (exponent & 1)
            result = result * b % m;
        b = b * b % m;
    }
    return static_cast<std::int64_t>(result);
}

TEST(RNP2to191, ExtremeOutputs)
{
    // Component 2's next value 527612 * x2(n-1) - 1370589 * x2(n-3) is 0.
    const auto setComponent2ToZero = [](RNP2to191& g) {
        // Slot 0 is the newest value and slot 2 the oldest, so both products are 527612 * 1370589
        // and cancel.
        g.x2[0] = 1370589;
        g.x2[1] = 1;
        g.x2[2] = 527612;
    };
    {
        // Component 1's next value 1403580 * x1(n-2) - 810728 * x1(n-3) is 0 too.
        RNP2to191 g;
        g.x1[0] = 1;
        g.x1[1] = 810728;
        g.x1[2] = 1403580;
        setComponent2ToZero(g);
        // A zero residue counts as m1, which gives the largest output instead of 0.
        EXPECT_EQ(g.uni(), g.umax) << "combined residue 0";
        EXPECT_EQ(g.x1[0], 0);
        EXPECT_EQ(g.x2[0], 0);
    }
    {
        // x1(n-2) = 1403580^-1 mod m1 and x1(n-3) = 0 give residue 1.
        RNP2to191 g;
        g.x1[0] = 1;
        // m1 is prime, so by Fermat's little theorem the power m1 - 2 is the inverse.
        g.x1[1] = powMod(1403580, g.m1 - 2, g.m1);
        g.x1[2] = 0;
        setComponent2ToZero(g);
        EXPECT_EQ(g.uni(), g.norm) << "combined residue 1";
    }
}

TEST(RNP2to191, UniformsStayInsideTheOpenInterval)
{
    RNP2to191 g;
    double sum = 0;
    const int n = 1000000;
    for (int i = 0; i < n; ++i) {
        const double u = g.uni();
        ASSERT_GE(u, g.norm);
        ASSERT_LE(u, g.umax);
        sum += u;
    }
    // Standard error of the mean: sqrt(1/12 / n) ~ 2.9e-4.
    EXPECT_NEAR(sum / n, 0.5, 6 * std::sqrt(1.0 / 12.0 / n));
}

}  // namespace
