// MRG32k3a, the combined multiple recursive generator of P. L'Ecuyer,
// "Good parameters and implementations for combined multiple recursive
// random number generators", Operations Research 47 (1999) 159-164,
// with a fixed seed, jump-ahead by 2^j steps (repeated squaring of the
// transition matrices) and the variates built on its uniform stream.
//
// Every instance starts from the same seed, unless made from a seed of the
// user's own (seed_state.h says how that seed becomes the state); distinct
// streams come only from jumps. An instance holds no shared state and is
// used by one thread at a time.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "numerics/elementary.h"

namespace rnp2to191 {

// A variate asked for with a parameter outside its domain. It carries the
// parameters; the sentence a user reads is made by the front end that shows
// it (texts/numerics_text.h), in the user's regional notation.
class InvalidParameterError : public std::invalid_argument {
public:
    InvalidParameterError(double a, double b)
        : std::invalid_argument("gamma variate: shape and scale must be positive and finite"), a(a), b(b)
    {
    }
    double a;  // shape as asked for
    double b;  // scale as asked for
};

class RNP2to191 {
public:
    // Slot 0 newest, slot 1 the one before, slot 2 oldest; slot 3 receives
    // the value that drops out of the window in a step.
    std::int64_t x1[4];
    std::int64_t x2[4];
    // The moduli, always these (SetCoeff sets the members to them); uni()
    // reduces by the constants, which the compiler turns from divisions
    // into multiplications, the same integers at a fraction of the cost.
    static constexpr std::int64_t kM1 = 4294967087;
    static constexpr std::int64_t kM2 = 4294944443;
    std::int64_t m1;
    std::int64_t m2;
    double norm;  // 1 / (m1 + 1)
    double umax;  // output for a combined residue of 0: m1 / (m1 + 1)

    RNP2to191();
    // The first state made from `seed` by the rule of seed_state.h.
    explicit RNP2to191(std::uint32_t seed);
    void SetCoeff();

    // Next uniform in [norm, umax]; never 0, never 1.
    double uni()
    {
        x1[3] = x1[2];
        x1[2] = x1[1];
        x1[1] = x1[0];
        x2[3] = x2[2];
        x2[2] = x2[1];
        x2[1] = x2[0];
        // The products stay below 2^53: exact in 64-bit integers.
        const std::int64_t p1 = DivModP(1403580 * x1[2] - 810728 * x1[3], kM1);
        x1[0] = p1;
        const std::int64_t p2 = DivModP(527612 * x2[1] - 1370589 * x2[3], kM2);
        x2[0] = p2;
        const std::int64_t z = DivModP(p1 - p2, kM1);
        if (z > 0)
            return norm * static_cast<double>(z);
        return umax;
    }

    // a mod m with the sign fixed: in [0, m) for m > 0.
    static std::int64_t DivModP(std::int64_t a, std::int64_t m)
    {
        std::int64_t r = a % m;
        if (r < 0)
            r += m;
        return r;
    }

    // A * B mod M without overflow for 0 <= A, B < 2^32 and 0 < M < 2^32.
    static std::int64_t MultDivModP(std::int64_t A, std::int64_t B, std::int64_t M);

    // Advances both components by 2^j steps; j < 1 leaves the state alone.
    void Jump2toj(std::int32_t j);

    // Standard normal variate, polar method (first coordinate only).
    double normal();
    double normalMS(double m, double s);

    // Two independent standard normals; n1 equals what normal() would return.
    void normalPair(double& n1, double& n2);
    // Standard normals with correlation r, -1 <= r <= 1 (not checked).
    void normalPair_r(double& n1, double& n2, double r);

    // Shape a, scale b (mean a * b); throws InvalidParameterError unless a, b > 0.
    double gamma(double a, double b);
    double beta(double a, double b);

private:
    // One accepted point (q1, q2) of the polar method, drawn q1 first, and
    // the factor sqrt(-2 ln(w) / w) that makes each coordinate a normal.
    double polarPoint(double& q1, double& q2);
};

using cmmn::sqr;

}  // namespace rnp2to191
