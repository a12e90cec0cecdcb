#pragma once

#include <cstdint>

namespace cmmn {

// Pearson correlation of the n pairs (iX[i], iY[i]) of category codes,
// limited to [-1, 1] (rounding can carry it one ulp beyond). No guard for
// degenerate input: n = 0 or a constant array gives 0/0, a NaN.
double CalcCor(const std::int32_t* iX, const std::int32_t* iY, std::int32_t n);

}  // namespace cmmn
