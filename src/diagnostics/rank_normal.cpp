/*
 * Maps draws to new columns of the same shape, working on all columns pooled so that the chains
 * stay comparable with one another. Ranking sorts positions instead of values, which lets each
 * score go back to the place of its draw.
 */
#include "diagnostics/rank_normal.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <boost/math/distributions/normal.hpp>

#include "diagnostics/quantile.h"

namespace diagnostics {

Columns rankNormalised(const Columns& x)
{
    const std::vector<double> all = pooled(x);
    const std::size_t S = all.size();
    std::vector<std::size_t> order(S);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&all](std::size_t a, std::size_t b) { return all[a] < all[b]; });

    constexpr double c = 3.0 / 8.0;
    const double denominator = static_cast<double>(S) - 2.0 * c + 1.0;
    const boost::math::normal standard;
    std::vector<double> z(S);
    for (std::size_t i = 0; i < S;) {
        std::size_t j = i;
        // Equal draws must get equal scores. If positions 1 and 2 tie, their ranks 2 and 3 are
        // averaged to (1 + 2 + 2) / 2 = 2.5.
        while (j + 1 < S && all[order[j + 1]] == all[order[i]])
            ++j;
        // Positions i..j (0-based) share the average of the ranks i + 1..j + 1.
        const double rank = static_cast<double>(i + j + 2) / 2.0;
        // The offset keeps the argument strictly between 0 and 1, so the quantile is finite: for S
        // = 4 it runs from 0.625 / 4.25 to 3.625 / 4.25.
        const double value = boost::math::quantile(standard, (rank - c) / denominator);
        for (std::size_t k = i; k <= j; ++k)
            z[order[k]] = value;
        i = j + 1;
    }

    Columns out;
    std::size_t next = 0;
    for (const auto& column : x) {
        out.emplace_back(z.begin() + static_cast<std::ptrdiff_t>(next),
                         z.begin() + static_cast<std::ptrdiff_t>(next + column.size()));
        next += column.size();
    }
    return out;
}

Columns folded(const Columns& x)
{
    std::vector<double> all = pooled(x);
    std::sort(all.begin(), all.end());
    const double median = quantileOfSorted(all, 0.5);
    Columns out = x;
    for (auto& column : out)
        for (double& v : column)
            v = std::fabs(v - median);
    return out;
}

}  // namespace diagnostics
