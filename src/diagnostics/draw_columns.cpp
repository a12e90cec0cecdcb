/*
 * Holds the basic operations on draws kept as one vector per chain: copying, halving, pooling, a
 * test for degenerate draws, and mean and variance. Columns made by columnsOf are of equal length,
 * and splitChains relies on that, reading the length from the first column alone. varianceOf
 * builds on meanOf, so constant input gives a variance of exactly zero.
 */
#include "diagnostics/draw_columns.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace diagnostics {

Columns columnsOf(std::span<const std::span<const double>> chains)
{
    if (chains.empty())
        throw std::invalid_argument("diagnostics need at least one chain");
    Columns x;
    x.reserve(chains.size());
    for (const auto& chain : chains) {
        if (chain.size() != chains.front().size())
            throw std::invalid_argument("diagnostics need chains of one length");
        x.emplace_back(chain.begin(), chain.end());
    }
    return x;
}

Columns splitChains(const Columns& x)
{
    if (x.empty() || x.front().size() < 2)
        return x;
    const std::size_t n = x.front().size();
    const std::size_t firstEnd = n / 2;
    // With n = 5 the halves are draws 0-1 and 3-4, and draw 2 is skipped; with n = 4 both cuts
    // fall at 2.
    const std::size_t secondBegin = n - n / 2;  // skips the middle draw of an odd length
    Columns halves;
    halves.reserve(2 * x.size());
    // All first halves come before all second halves, so with three chains, chain 0 gives columns
    // 0 and 3.
    for (const auto& column : x)
        halves.emplace_back(column.begin(), column.begin() + firstEnd);
    for (const auto& column : x)
        halves.emplace_back(column.begin() + secondBegin, column.end());
    return halves;
}

std::vector<double> pooled(const Columns& x)
{
    std::vector<double> all;
    for (const auto& column : x)
        all.insert(all.end(), column.begin(), column.end());
    return all;
}

bool figureUndefined(const Columns& x)
{
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -std::numeric_limits<double>::infinity();
    bool any = false;
    for (const auto& column : x) {
        for (const double v : column) {
            // Tested before the minimum and maximum, because comparisons with NaN are false and
            // could let it pass unseen.
            if (!std::isfinite(v))
                return true;
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
            any = true;
        }
    }
    // The spread is compared in absolute terms, whatever the size of the draws. No draws at all
    // also count as undefined.
    return !any || std::fabs(highest - lowest) < std::numeric_limits<double>::epsilon();
}

// Needs at least one value, since front() is read. Plain summing of three draws of 0.1 would give
// 0.10000000000000002, not 0.1.
double meanOf(std::span<const double> v)
{
    // A chain that never moved has its value as its mean exactly, so that
    // its deviations, variance and autocovariances are exact zeros.
    if (std::all_of(v.begin(), v.end(), [&v](double a) { return a == v.front(); }))
        return v.front();
    double sum = 0.0;
    for (const double a : v)
        sum += a;
    const double mean = sum / static_cast<double>(v.size());
    // A second pass removes most of the rounding of the first sum.
    double residual = 0.0;
    for (const double a : v)
        residual += a - mean;
    return mean + residual / static_cast<double>(v.size());
}

// Needs two values or more: one value gives 0 / 0, a NaN. For 1, 2, 3, 4 the squares sum to 5 and
// the result is 5 / 3.
double varianceOf(std::span<const double> v)
{
    const double mean = meanOf(v);
    double sum = 0.0;
    for (const double a : v)
        sum += (a - mean) * (a - mean);
    return sum / static_cast<double>(v.size() - 1);
}

}  // namespace diagnostics
