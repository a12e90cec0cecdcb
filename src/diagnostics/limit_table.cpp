#include "diagnostics/limit_table.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <stdexcept>

#include "numerics/normal.h"

namespace diagnostics {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct Stretch {
    double lower;
    double upper;
};

// Category k (0-based) of a variable with the K - 1 thresholds C.
Stretch category(std::span<const double> C, std::int32_t k)
{
    const std::int32_t K = static_cast<std::int32_t>(C.size()) + 1;
    return {k > 0 ? C[static_cast<std::size_t>(k - 1)] : -kInfinity,
            k < K - 1 ? C[static_cast<std::size_t>(k)] : kInfinity};
}

double normalCdf(double z)
{
    if (z == -kInfinity)
        return 0.0;
    if (z == kInfinity)
        return 1.0;
    return cmmn::Cum_NormalKC(z);
}

}  // namespace

std::vector<double> limitCellProbabilities(const TableData& t, int end)
{
    if (end != -1 && end != 1)
        throw std::invalid_argument("the limit of rho is -1 or +1");
    std::vector<double> P(static_cast<std::size_t>(t.Kx) * static_cast<std::size_t>(t.Ky), 0.0);
    for (std::int32_t k = 0; k < t.Kx; ++k) {
        const Stretch x = category(t.Cx, k);
        for (std::int32_t h = 0; h < t.Ky; ++h) {
            // At rho = -1 the second variable is -Z: its category h is the
            // stretch of Z between minus its limits.
            const Stretch y = category(t.Cy, h);
            const Stretch yOnLine = end == 1 ? y : Stretch{-y.upper, -y.lower};
            const double lower = std::max(x.lower, yOnLine.lower);
            const double upper = std::min(x.upper, yOnLine.upper);
            if (lower < upper)
                P[static_cast<std::size_t>(k * t.Ky + h)] = normalCdf(upper) - normalCdf(lower);
        }
    }
    return P;
}

}  // namespace diagnostics
