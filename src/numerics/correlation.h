#pragma once

#include <cmath>
#include <cstdint>

namespace cmmn {

// Pearson correlation of the n pairs (iX[i], iY[i]) of category codes,
// limited to [-1, 1] (rounding can carry it one ulp beyond). No guard for
// degenerate input: n = 0 or a constant array gives 0/0, a NaN.
double CalcCor(const std::int32_t* iX, const std::int32_t* iY, std::int32_t n);

// The same for the n pairs that visit(f) hands to f(x, y) one after another,
// in the cases' order, each time it is called (twice): codes spread over a
// table's columns need not be copied out first. The operations are those of
// CalcCor in its order, so the same pairs give the same bits.
template <class Visit>
double CalcCorOf(std::int32_t n, const Visit& visit)
{
    double sum_x = 0.0;
    double sum_y = 0.0;
    visit([&](double x, double y) {
        sum_x += x;
        sum_y += y;
    });
    const double mx = sum_x / static_cast<double>(n);
    const double my = sum_y / static_cast<double>(n);
    double Sxx = 0.0;
    double Syy = 0.0;
    double Sxy = 0.0;
    visit([&](double x, double y) {
        Sxx += (x - mx) * (x - mx);
        Syy += (y - my) * (y - my);
        Sxy += (y - my) * (x - mx);
    });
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
