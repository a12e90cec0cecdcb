#pragma once

#include <cstdint>

// The lanes of the batch evaluation of the distribution function
// (normal_batch.cpp), shared with the wider form of its series.

namespace cmmn::detail {

// Two doubles, the width of the baseline x86-64 vector unit (SSE2).
typedef double Pair __attribute__((vector_size(16)));
using PairMask = decltype(Pair{} == Pair{});

// One chunk: 18 Gauss-Legendre nodes of one step with two distribution
// values each (the interval integrand) are 36 series.
inline constexpr std::int32_t kChunk = 36;
inline constexpr std::int32_t kPairs = kChunk / 2;

// S[p] = the Kerridge-Cook sum of normal_0_to_z for the lanes of z[p] that
// inSeries marks (0 < z <= 6.8), each lane through exactly the scalar loop's
// operations; the other lanes of S are left unspecified. pairs <= kPairs.
using SeriesSums = void (*)(const Pair* z, const PairMask* inSeries, Pair* S, std::int32_t pairs);

// The same sums with four lanes side by side, where the processor has
// 256-bit vector division; nullptr where it has not or where this build
// does not provide it.
SeriesSums wideSeriesSums();

}  // namespace cmmn::detail
