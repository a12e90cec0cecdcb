#pragma once

// The arithmetic of the engine's exp and log (exp_log.h), written once for a
// single double and for a pair of doubles in one SSE2 register. Both
// instantiations perform the same IEEE operations in the same order (packed
// +, -, *, / round every lane exactly as the scalar instructions do), so
// every lane gives the bits of the scalar call.
//
// exp: table-driven reduction of Tang (ACM TOMS 15, 1989, "Table-driven
// implementation of the exponential function in IEEE floating-point
// arithmetic") with 256 entries: x = (256 m + j) ln2/256 + r, |r| <= ln2/512,
// exp(x) = 2^m 2^(j/256) exp(r). log: Tang's table-driven logarithm (ACM
// TOMS 16, 1990) with 128 breakpoints: x = 2^m y, y = F + f with
// F = 1 + j/128, ln x = m ln2 + ln F + ln(1 + f/F).
//
// Unlike Tang's versions, which end at about 0.54 ulp, the leading products
// and sums are carried exactly as pairs of doubles (products of factors cut
// to 26 bits or fewer, with Veltkamp's split, and Knuth's and Dekker's
// two-sums: no fused multiply-add is needed), so the value before the one
// final rounding is within about 2^-68 of the true one: the result is
// correctly rounded except when the true value lies that close to a midpoint
// between two doubles.

#include <bit>
#include <cstdint>

#include "numerics/exp_log_tables.h"

namespace cmmn::exp_log_detail {

typedef double Pair __attribute__((vector_size(16)));
typedef std::uint64_t UPair __attribute__((vector_size(16)));

// Integer lanes of the same width as V.
template <class V>
struct BitsOf;
template <>
struct BitsOf<double> {
    using type = std::uint64_t;
};
template <>
struct BitsOf<Pair> {
    using type = UPair;
};
template <class V>
using Bits = typename BitsOf<V>::type;

inline double lookup(const double* table, std::uint64_t j) { return table[j]; }
inline Pair lookup(const double* table, UPair j) { return Pair{table[j[0]], table[j[1]]}; }

template <class V>
V asDouble(Bits<V> b)
{
    return std::bit_cast<V>(b);
}
template <class V>
Bits<V> asBits(V v)
{
    return std::bit_cast<Bits<V>>(v);
}

// hi + lo = a + b exactly (Knuth).
template <class V>
void twoSum(V a, V b, V& hi, V& lo)
{
    hi = a + b;
    const V bv = hi - a;
    lo = (a - (hi - bv)) + (b - bv);
}

// hi + lo = a + b exactly, for |a| >= |b| (Dekker).
template <class V>
void fastTwoSum(V a, V b, V& hi, V& lo)
{
    hi = a + b;
    lo = b - (hi - a);
}

// hi + lo = a * b exactly, barring overflow and underflow (Dekker, with
// Veltkamp's split into halves of 26 bits).
template <class V>
void twoProduct(V a, V b, V& hi, V& lo)
{
    const V ca = a * 134217729.0;
    const V ah = ca - (ca - a);
    const V al = a - ah;
    const V cb = b * 134217729.0;
    const V bh = cb - (cb - b);
    const V bl = b - bh;
    hi = a * b;
    lo = (((ah * bh - hi) + ah * bl) + al * bh) + al * bl;
}

// exp(x + xlo) = 2^m (hi + lo) with k = 256 m + j, for |x| <= 746 and
// |xlo| <= 2^-40 (0 for a plain exp; the low part of y ln x for pow).
template <class V>
[[gnu::always_inline]] inline void expReduced(V x, V xlo, V& hi, V& lo, Bits<V>& k)
{
    // Adding 1.5 * 2^52 rounds x 256/ln2 to the nearest integer, which then
    // sits in the low bits of the sum.
    const V shifter = x * k256ByLn2 + 0x1.8p52;
    const V kd = shifter - 0x1.8p52;
    k = asBits(shifter) - asBits(V{} + 0x1.8p52);
    // kd * kLn2By256Hi is exact and x - kd * kLn2By256Hi too (Sterbenz).
    // Where |t| is below the second term, r is so small that the pair's
    // inexactness (about 2^-77) does not show in exp(r).
    const V t = x - kd * kLn2By256Hi;
    V rh;
    V rl;
    fastTwoSum(t, xlo - kd * kLn2By256Lo, rh, rl);
    const Bits<V> j = k & 255ULL;
    const V th = lookup(kExp2Hi, j);
    const V tl = lookup(kExp2Lo, j);
    // exp(r) - 1 - r, Taylor to r^6; |r| < 2^-9.4 leaves under 2^-78.
    const V q = rh * rh * (0.5 + rh * (1.0 / 6.0 + rh * (1.0 / 24.0 + rh * (1.0 / 120.0 + rh * (1.0 / 720.0)))));
    // th * rh exactly as th1 * rh1 + (th1 * rh2 + th2 * rh): rh1 is rh rounded
    // to a multiple of 2^-35 (26 bits), th1 the upper 26 bits of th, so
    // th1 * rh1 is exact; the other two products are below 2^-34.
    const V rh1 = (rh + 0x1.8p17) - 0x1.8p17;
    const V rh2 = rh - rh1;
    const V cth = th * 134217729.0;
    const V th1 = cth - (cth - th);
    const V th2 = th - th1;
    V sl;
    fastTwoSum(th, th1 * rh1, hi, sl);
    lo = ((th * (rl + q) + tl * (1.0 + rh)) + (th1 * rh2 + th2 * rh)) + sl;
}

// 2^m for the exponent field m + 1023 in [1, 2046], from k = 256 m + j with
// k + 1023 * 256 >= 0.
template <class V>
V powerOfTwo(Bits<V> k)
{
    return asDouble<V>(((k + 1023ULL * 256ULL) >> 8) << 52);
}

// ln x = hi + lo for x = 2^(e - bias + 2^52) y with 1 <= y < 2, where e is
// the exponent field of b = the bits of a positive normal double; bias is
// 2^52 + 1023 for x itself, more for an x that was scaled up.
template <class V>
[[gnu::always_inline]] inline void logReduced(Bits<V> b, double bias, V& hi, V& lo)
{
    const Bits<V> mantissa = b & 0x000fffffffffffffULL;
    // The exponent, made a double without an integer conversion: the field
    // placed in the low bits of 2^52.
    const V m = asDouble<V>((b >> 52) | 0x4330000000000000ULL) - bias;
    const V y = asDouble<V>(mantissa | 0x3ff0000000000000ULL);
    // j: the first 7 bits of the fraction, rounded; F = 1 + j/128, which is 2
    // for j = 128 (the carry lands in the exponent field).
    const Bits<V> j = ((mantissa >> 44) + 1) >> 1;
    const V F = asDouble<V>(0x3ff0000000000000ULL + (j << 45));
    // f is exact: |f| <= 2^-8, a multiple of 2^-52, so 44 bits at most; and
    // f times the 9-bit leading part of 1/F is exact too.
    const V f = y - F;
    // u = f / F = uh + ul, |u| <= 2^-8.
    V uh;
    V ul;
    fastTwoSum(f * lookup(kInvFHi, j), f * lookup(kInvFLo, j), uh, ul);
    // m ln2 + ln F: both leading parts are multiples of 2^-42, the sum exact.
    const V a = m * kLn2Hi + lookup(kLogFHi, j);
    const V bl = m * kLn2Lo + lookup(kLogFLo, j);
    // ln(1 + u) = u - u^2/2 + u^3/3 - ... to u^9. uh^2 = uh1^2 + uh2 (uh1 + uh)
    // with uh1 = uh rounded to a multiple of 2^-34 (26 bits): uh1^2 is exact.
    const V uh1 = (uh + 0x1.8p18) - 0x1.8p18;
    const V uh2 = uh - uh1;
    const V h = uh1 * uh1 * -0.5;
    const V c =
        uh * (uh * uh) *
        (1.0 / 3.0 -
         uh * (0.25 - uh * (0.2 - uh * (1.0 / 6.0 - uh * (1.0 / 7.0 - uh * (0.125 - uh * (1.0 / 9.0)))))));
    V s1;
    V e1;
    twoSum(a, uh, s1, e1);
    V e2;
    twoSum(s1, h, hi, e2);
    lo = ((((c - uh * ul) + uh2 * (uh1 + uh) * -0.5) + (bl + ul)) + e2) + e1;
}

}  // namespace cmmn::exp_log_detail
