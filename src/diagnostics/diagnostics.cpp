/*
 * Gathers the figures of several chains and of the table's fit into one Diagnostics and derives
 * the warnings from it. Both diagnose overloads end in the one that takes a finished fit; it
 * copies the draws into columns, computes the convergence figures over them, then the pooled and
 * the per-chain figures. warningsFor reads only the filled structure, so it has to run last.
 */
#include "diagnostics/diagnostics.h"

#include <cmath>
#include <stdexcept>

#include "diagnostics/draw_columns.h"
#include "diagnostics/monte_carlo_error.h"
#include "diagnostics/rhat.h"

namespace diagnostics {

Diagnostics diagnose(std::span<const ChainRun> chains, const TableData& table, std::int64_t chainDepthLimitHits)
{
    return diagnose(chains, fitModel(table), chainDepthLimitHits);
}

Diagnostics diagnose(std::span<const ChainRun> chains, const ModelFit& fit, std::int64_t chainDepthLimitHits)
{
    std::vector<std::span<const double>> draws;
    for (const ChainRun& c : chains)
        draws.push_back(c.draws);
    const Columns x = columnsOf(draws);
    // front() exists because columnsOf throws when there are no chains; equal lengths make the
    // first column speak for the rest.
    if (x.front().empty())
        throw std::invalid_argument("diagnostics need at least one draw per chain");

    Diagnostics d;
    const RankFigures ranked = rankFigures(x);
    d.rhat = ranked.rhat;
    d.essBulk = ranked.essBulk;
    d.essTail = tailEss(x);
    d.mcseMean = meanMcse(x);
    d.mcseQ025 = quantileMcse(x, 0.025);
    d.mcseQ975 = quantileMcse(x, 0.975);
    // The mean, deviation and interval describe all chains together, so a chain that strayed
    // widens them.
    const std::vector<double> all = pooled(x);
    d.mean = meanOf(all);
    if (all.size() >= 2)
        d.sd = std::sqrt(varianceOf(all));
    d.hpd = hpdInterval(all);
    for (std::size_t i = 0; i < chains.size(); ++i) {
        ChainFigures f;
        // Without proposals the rate stays empty, and warningsFor then skips the chain.
        if (chains[i].proposals > 0)
            f.acceptance = static_cast<double>(chains[i].accepted) / static_cast<double>(chains[i].proposals);
        f.mean = meanOf(x[i]);
        d.chains.push_back(f);
    }
    d.fit = fit;
    d.chainDepthLimitHits = chainDepthLimitHits;
    d.warnings = warningsFor(d);
    return d;
}

std::vector<Warning> warningsFor(const Diagnostics& d)
{
    std::vector<Warning> w;
    // One warning covers any of the three being undefined; those that do exist are still compared
    // with their limits below.
    if (!d.rhat || !d.essBulk || !d.essTail)
        w.push_back({WarningKind::ConvergenceUndefined});
    // An R-hat equal to its limit already warns, while an effective size equal to its minimum does
    // not.
    if (d.rhat && *d.rhat >= kRhatLimit)
        w.push_back({WarningKind::RhatHigh, *d.rhat, kRhatLimit});
    if (d.essBulk && *d.essBulk < kEssMinimum)
        w.push_back({WarningKind::BulkEssLow, *d.essBulk, kEssMinimum});
    if (d.essTail && *d.essTail < kEssMinimum)
        w.push_back({WarningKind::TailEssLow, *d.essTail, kEssMinimum});
    for (std::size_t i = 0; i < d.chains.size(); ++i) {
        const std::optional<double>& a = d.chains[i].acceptance;
        // The limit reported is the one that was crossed, and chains are numbered from 1.
        if (a && (*a < kAcceptanceLow || *a > kAcceptanceHigh))
            w.push_back({WarningKind::AcceptanceOutOfRange, *a, *a < kAcceptanceLow ? kAcceptanceLow : kAcceptanceHigh,
                         static_cast<std::int32_t>(i + 1)});
    }
    const std::vector<Warning> fit = fitWarnings(d.fit);
    w.insert(w.end(), fit.begin(), fit.end());
    return w;
}

std::vector<Warning> fitWarnings(const ModelFit& fit)
{
    std::vector<Warning> w;
    if (fit.atBoundary)
        w.push_back({WarningKind::FitAtBoundary, fit.estimate, kFitLimit});
    // Only where there is a test to doubt: a 2 x 2 table has none.
    if (fit.pValue && fit.cells > 0) {
        // With 3 small cells of 12 the share is 0.25. The share is the reported value even when
        // the smallest expected count alone raised the warning, so that count is passed along as
        // well.
        const double share = static_cast<double>(fit.smallExpectedCells) / static_cast<double>(fit.cells);
        if (share > kSmallExpectedShare || fit.smallestExpected < kLeastExpectedCount)
            w.push_back(
                {WarningKind::ExpectedCountsLow, share, kSmallExpectedShare, std::nullopt, fit.smallestExpected});
    }
    return w;
}

}  // namespace diagnostics
