#include "numerics/quick_sort.h"

#include <utility>

namespace cmmn {

void qSort(double* d, std::int32_t Lb, std::int32_t Ub)
{
    if (Lb >= Ub) {
        return;
    }
    const double v = d[(Lb + Ub) / 2];
    std::int32_t i = Lb;
    std::int32_t j = Ub;
    // Strict comparisons: elements equal to the pivot stop both scans and are
    // swapped across, which keeps the parts balanced on runs of equal values.
    do {
        while (d[i] < v) {
            ++i;
        }
        while (v < d[j]) {
            --j;
        }
        if (i > j) {
            break;
        }
        std::swap(d[i], d[j]);
        ++i;
        --j;
    } while (i <= j);
    qSort(d, Lb, j);
    qSort(d, i, Ub);
}

}  // namespace cmmn
