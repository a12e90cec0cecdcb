/*
 * Sets the figures the chains gave beside those of the exact posterior, one row per figure, and
 * marks the differences that Monte Carlo error does not explain. The exact side is computed from
 * the analysis's data, the chains' side from its summary and the diagnostics passed in, so both
 * arguments must belong to the same analysis.
 */
#include "engine/exact_comparison.h"

#include <cmath>
#include <span>
#include <stdexcept>

#include "engine/analysis.h"
#include "diagnostics/draw_columns.h"
#include "diagnostics/monte_carlo_error.h"
#include "engine/exact_posterior.h"

namespace engine {

// The difference is positive when the chains lie higher. Exact 0.50 against 0.52 with a Monte
// Carlo error of 0.005 gives 0.02, or 4 errors.
FigureComparison compareFigure(ComparedFigure figure, double exact, double chains, std::optional<double> mcse)
{
    FigureComparison c;
    c.figure = figure;
    c.exact = exact;
    c.chains = chains;
    c.difference = chains - exact;
    c.mcse = mcse;
    // An error of zero would divide by zero, so the ratio then stays empty.
    if (mcse && *mcse > 0.0)
        c.errors = c.difference / *mcse;
    const double size = std::fabs(c.difference);
    // Both bounds must be passed: the floor keeps a tiny difference from warning merely because
    // the error is tinier still. Without an error there is no warning.
    c.warns = mcse && size > kComparedErrors * *mcse && size > kComparedFloor;
    return c;
}

std::vector<FigureComparison> compareWithExact(const Analysis& analysis, const diagnostics::Diagnostics& figures)
{
    const Results* results = analysis.results();
    if (!results)
        throw std::logic_error("the chains' figures need a completed analysis");
    const ExactPosterior exact = computeExactPosterior(analysis.data());
    // These are views into the chains' states, so the analysis must stay alive while they are
    // used.
    std::vector<std::span<const double>> draws;
    for (const MainChain& c : results->chains)
        draws.push_back(c.states);
    const diagnostics::Columns x = diagnostics::columnsOf(draws);
    // The report's figures, read from the pooled draws as it reads them.
    const MyMCMC::PosteriorSummary& s = results->summary;

    std::vector<FigureComparison> rows;
    rows.push_back(compareFigure(ComparedFigure::mean, exact.mean, s.mean, figures.mcseMean));
    if (figures.sd)
        rows.push_back(compareFigure(ComparedFigure::sd, exact.sd, *figures.sd, diagnostics::sdMcse(x)));
    rows.push_back(compareFigure(ComparedFigure::q025, exact.q025, s.L95, figures.mcseQ025));
    rows.push_back(compareFigure(ComparedFigure::q25, exact.q25, s.Q1, diagnostics::quantileMcse(x, 0.25)));
    rows.push_back(compareFigure(ComparedFigure::q50, exact.q50, s.Med, diagnostics::quantileMcse(x, 0.5)));
    rows.push_back(compareFigure(ComparedFigure::q75, exact.q75, s.Q3, diagnostics::quantileMcse(x, 0.75)));
    rows.push_back(compareFigure(ComparedFigure::q975, exact.q975, s.U95, figures.mcseQ975));
    // The interval's ends come without a Monte Carlo error, so these two rows show a difference
    // but never warn.
    if (figures.hpd) {
        rows.push_back(compareFigure(ComparedFigure::hpdLower, exact.hpdLower, figures.hpd->lower, std::nullopt));
        rows.push_back(compareFigure(ComparedFigure::hpdUpper, exact.hpdUpper, figures.hpd->upper, std::nullopt));
    }
    return rows;
}

}  // namespace engine
