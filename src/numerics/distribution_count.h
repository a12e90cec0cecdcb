#pragma once

#include <cstdint>

// A count of the distribution values computed, for the benchmark that
// measures how much work the ways of computing a cell table save. It exists
// only in a build configured with POLYCHORIC_COUNT_DISTRIBUTION_VALUES=ON
// (one process-wide counter, contended between threads); everywhere else
// counting compiles to nothing.

#if defined(POLYCHORIC_COUNT_DISTRIBUTION_VALUES)
#include <atomic>
#endif

namespace cmmn {

#if defined(POLYCHORIC_COUNT_DISTRIBUTION_VALUES)
inline constexpr bool kDistributionValuesCounted = true;
inline std::atomic<std::int64_t> distributionValuesComputed{0};
inline void countDistributionValues(std::int64_t n)
{
    distributionValuesComputed.fetch_add(n, std::memory_order_relaxed);
}
inline std::int64_t distributionValuesSoFar() { return distributionValuesComputed.load(); }
#else
inline constexpr bool kDistributionValuesCounted = false;
inline void countDistributionValues(std::int64_t) {}
inline std::int64_t distributionValuesSoFar() { return 0; }
#endif

}  // namespace cmmn
