#pragma once

#include <cstdint>

// The accuracy and depth limit of every rectangle probability's adaptive
// integral; each way of computing a cell table uses these, so that all of
// them subdivide alike.

namespace cmmn {

inline constexpr double quadrature_acc = 1e-10;
inline constexpr std::int32_t quadrature_maxdepth = 5;

}  // namespace cmmn
