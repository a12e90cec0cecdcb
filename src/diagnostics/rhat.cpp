/*
 * Compares the variance between split chains with the variance within them, on rank scores of the
 * draws for location and of the folded draws for spread. The larger of the two ratios is reported,
 * so a disagreement of either sort shows.
 */
#include "diagnostics/rhat.h"

#include <algorithm>
#include <cmath>

#include "diagnostics/effective_sample_size.h"
#include "diagnostics/rank_normal.h"

namespace diagnostics {

std::optional<double> basicRhat(const Columns& x)
{
    if (figureUndefined(x))
        return std::nullopt;
    const double n = static_cast<double>(x.front().size());
    std::vector<double> means;
    double withinSum = 0.0;
    for (const auto& column : x) {
        means.push_back(meanOf(column));
        withinSum += varianceOf(column);
    }
    const double varBetween = n * varianceOf(means);
    const double varWithin = withinSum / static_cast<double>(x.size());
    // The header's formula with W divided out. For n = 100 and B / W = 3 it is sqrt((3 + 99) /
    // 100), about 1.01.
    const double rhat = std::sqrt((varBetween / varWithin + n - 1.0) / n);
    // W = 0 (every half chain constant, at different values) gives infinity
    // or 0/0: the chains say nothing about their agreement.
    if (!std::isfinite(rhat))
        return std::nullopt;
    return rhat;
}

std::optional<double> rankNormalisedRhat(const Columns& chains)
{
    const std::optional<double> bulk = basicRhat(rankNormalised(splitChains(chains)));
    // Folding comes before splitting, so distances are taken from one median of the whole chains.
    const std::optional<double> tail = basicRhat(rankNormalised(splitChains(folded(chains))));
    if (!bulk || !tail)
        return std::nullopt;
    return std::max(*bulk, *tail);
}

std::optional<double> bulkEss(const Columns& chains)
{
    return effectiveSampleSize(rankNormalised(splitChains(chains)));
}

RankFigures rankFigures(const Columns& chains)
{
    const Columns z = rankNormalised(splitChains(chains));
    const std::optional<double> bulk = basicRhat(z);
    const std::optional<double> tail = basicRhat(rankNormalised(splitChains(folded(chains))));
    RankFigures f;
    if (bulk && tail)
        f.rhat = std::max(*bulk, *tail);
    // Set from the same scores even when R-hat stays undefined; the two figures are absent
    // independently.
    f.essBulk = effectiveSampleSize(z);
    return f;
}

}  // namespace diagnostics
