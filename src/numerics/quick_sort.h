#pragma once

#include <cstdint>

namespace cmmn {

// Sorts d[Lb..Ub] (both inclusive) in place, ascending: Hoare partition about
// the middle element, both parts by recursion, the lower part first.
void qSort(double* d, std::int32_t Lb, std::int32_t Ub);

}  // namespace cmmn
