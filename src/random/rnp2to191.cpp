#include "random/rnp2to191.h"

#include <cmath>

#include "numerics/exp_log.h"
#include "random/seed_state.h"

namespace rnp2to191 {

namespace {

constexpr std::int64_t two31 = std::int64_t{1} << 31;
constexpr std::int64_t two62 = std::int64_t{1} << 62;

using Matrix = std::int64_t[3][3];

// T <- T * T modulo m, every product reduced on its own so nothing overflows.
void squareMod(Matrix& T, std::int64_t m)
{
    Matrix S;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            std::int64_t sum = 0;
            for (int k = 0; k < 3; ++k)
                sum = RNP2to191::DivModP(sum + RNP2to191::MultDivModP(T[r][k], T[k][c], m), m);
            S[r][c] = sum;
        }
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            T[r][c] = S[r][c];
}

// Slots 0-2 of x advanced by 2^j steps of the recurrence whose one-step
// matrix is T (acting on the row vector of the slots).
void jumpComponent(std::int64_t* x, Matrix& T, std::int64_t m, std::int32_t j)
{
    for (std::int32_t i = 0; i < j; ++i)
        squareMod(T, m);
    // The old slots are saved because x[c] is overwritten while later columns still need them.
    const std::int64_t s0 = x[0];
    const std::int64_t s1 = x[1];
    const std::int64_t s2 = x[2];
    for (int c = 0; c < 3; ++c) {
        std::int64_t v = RNP2to191::MultDivModP(s0, T[0][c], m);
        v = RNP2to191::DivModP(v + RNP2to191::MultDivModP(s1, T[1][c], m), m);
        v = RNP2to191::DivModP(v + RNP2to191::MultDivModP(s2, T[2][c], m), m);
        x[c] = v;
    }
}

}  // namespace

RNP2to191::RNP2to191()
{
    SetCoeff();
    x1[0] = 3;
    x1[1] = 2;
    x1[2] = 1;
    x1[3] = 0;
    x2[0] = 6;
    x2[1] = 5;
    x2[2] = 4;
    x2[3] = 0;
}

RNP2to191::RNP2to191(std::uint32_t seed)
{
    SetCoeff();
    // Listed oldest first: slot 2 holds the oldest value, slot 0 the newest.
    const SeedState s = seedState(seed, m1, m2);
    for (int i = 0; i < 3; ++i) {
        x1[2 - i] = s.first[i];
        x2[2 - i] = s.second[i];
    }
    x1[3] = 0;
    x2[3] = 0;
}

void RNP2to191::SetCoeff()
{
    m1 = kM1;
    m2 = kM2;
    const double two32 = 4294967296.0;
    norm = 1.0 / (two32 - 208.0);
    // One division: m1 * norm would round one unit in the last place higher.
    umax = (two32 - 209.0) / (two32 - 208.0);
}

std::int64_t RNP2to191::MultDivModP(std::int64_t A, std::int64_t B, std::int64_t M)
{
    // Splits both factors at bit 31. They must be non-negative and below 2^32, so the high parts
    // are 0 or 1 and no partial product exceeds 2^62. For A = B = 2^31 + 1 the parts are 2^62,
    // 2^31, 2^31 and 1.
    const std::int64_t a1 = A / two31;
    const std::int64_t a0 = A % two31;
    const std::int64_t b1 = B / two31;
    const std::int64_t b0 = B % two31;
    const std::int64_t t11 = (b1 * a1 * two62) % M;
    const std::int64_t t10 = DivModP(b1 * a0 * two31, M);
    const std::int64_t t01 = DivModP(b0 * a1 * two31, M);
    const std::int64_t t00 = DivModP(b0 * a0, M);
    return DivModP(t00 + t01 + t10 + t11, M);
}

void RNP2to191::Jump2toj(std::int32_t j)
{
    // j = 3 squares three times, giving T^8 and so eight steps; a j below 1 leaves the state
    // alone.
    if (j < 1)
        return;
    // Column 0 forms the new term and the other two shift the older slots: 3, 2, 1 becomes 1403580
    // * 2 - 810728 * 1 = 1996432, 3, 2. The negative coefficient is stored as m1 - 810728 because
    // MultDivModP() needs non-negative factors.
    Matrix T1 = {{0, 1, 0}, {1403580, 0, 1}, {m1 - 810728, 0, 0}};
    jumpComponent(x1, T1, m1, j);
    Matrix T2 = {{527612, 1, 0}, {0, 0, 1}, {m2 - 1370589, 0, 0}};
    jumpComponent(x2, T2, m2, j);
}

double RNP2to191::polarPoint(double& q1, double& q2)
{
    for (;;) {
        q1 = 2.0 * uni() - 1.0;
        q2 = 2.0 * uni() - 1.0;
        const double w = q2 * q2 + q1 * q1;
        // Keeps points inside the unit circle; w = 0 would break both the logarithm and the
        // division.
        if (w >= 1.0 || w <= 0.0)
            continue;
        return std::sqrt(-2.0 * cmmn::myLog(w) / w);
    }
}

double RNP2to191::normal()
{
    double q1;
    double q2;
    // The second normal value, q2 * f, is dropped, so each call draws at least two uniforms.
    const double f = polarPoint(q1, q2);
    return q1 * f;
}

double RNP2to191::normalMS(double m, double s) { return normal() * s + m; }

}  // namespace rnp2to191
