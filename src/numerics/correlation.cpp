/*
 * Feeds two parallel code arrays to the two-pass correlation template in index order; n <= 0
 * visits nothing and gives NaN.
 */
#include "numerics/correlation.h"

namespace cmmn {

double CalcCor(const std::int32_t* iX, const std::int32_t* iY, std::int32_t n)
{
    const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
    return CalcCorOf(n, [&](const auto& f) {
        for (std::size_t i = 0; i < count; ++i)
            f(static_cast<double>(iX[i]), static_cast<double>(iY[i]));
    });
}

}  // namespace cmmn
