#include "numerics/correlation.h"

#include <cmath>
#include <memory>

namespace cmmn {

double CalcCor(const std::int32_t* iX, const std::int32_t* iY, std::int32_t n)
{
    const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
    const std::unique_ptr<double[]> x(new double[count]);
    const std::unique_ptr<double[]> y(new double[count]);
    double sum_x = 0.0;
    double sum_y = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        x[i] = iX[i];
        y[i] = iY[i];
        sum_x += x[i];
        sum_y += y[i];
    }
    const double mx = sum_x / static_cast<double>(n);
    const double my = sum_y / static_cast<double>(n);
    double Sxx = 0.0;
    double Syy = 0.0;
    double Sxy = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        Sxx += (x[i] - mx) * (x[i] - mx);
        Syy += (y[i] - my) * (y[i] - my);
        Sxy += (y[i] - my) * (x[i] - mx);
    }
    const double r = Sxy / std::sqrt(Syy * Sxx);
    // Rounding in the sums can carry |r| one unit in the last place beyond 1
    // for perfectly (anti-)correlated codes, e.g. 1.0000000000000002; the
    // chains must start inside [-1, 1], where a start at exactly +-1 is
    // handled. A NaN stays a NaN.
    if (r > 1.0)
        return 1.0;
    if (r < -1.0)
        return -1.0;
    return r;
}

}  // namespace cmmn
