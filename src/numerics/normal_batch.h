#pragma once

#include <cstdint>

// Several values of the standard normal distribution function at once. The
// series of each value is a chain of dependent divisions whose latency sets
// the pace of a single call; advancing independent series side by side keeps
// the divider busy instead. Every value gets exactly the operations of the
// single call, in the same order, so the results are the same bits.

namespace cmmn {

// r[i] = normal_0_to_z(z[i]) for i < n.
void normal_0_to_z_batch(const double* z, double* r, std::int32_t n);

// p[i] = Cum_NormalKC(z[i]) for i < n. z and p may be the same array.
void Cum_NormalKC_batch(const double* z, double* p, std::int32_t n);

// As Cum_NormalKC_batch, with four series side by side where the processor
// divides four doubles at once (normal_series.h); the same bits.
void Cum_NormalKC_wide(const double* z, double* p, std::int32_t n);

}  // namespace cmmn
