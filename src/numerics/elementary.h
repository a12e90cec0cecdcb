// The constants and the one-line functions that the formulas share, written
// once so that every formula divides by the same double.
#pragma once

namespace cmmn {

// 2 pi rounded to the nearest double.
inline constexpr double kTwoPi = 6.283185307179586;

// std::sqrt(kTwoPi), the normal density's divisor. sqrt is correctly rounded,
// so this literal is that value exactly (tests/numerics/elementary_test.cpp
// checks it); a literal keeps it usable in constant expressions.
inline constexpr double kSqrtTwoPi = 2.5066282746310002;

// v * v: one product, so the same bits as writing it out.
constexpr double sqr(double v) { return v * v; }

}  // namespace cmmn
