/*
 * Turns the diagnostics into text in two shapes: label and value rows for a table, and full
 * sentences for the warnings and the closing summary. Numbers pass through the small formatters at
 * the top or through the platform's own, with the caller's symbols, and an optional figure that is
 * empty becomes kUndefined there. figureRows and runSummaryLines both take the model test from
 * modelTestText, and runSummaryLines takes its warnings from warningText, so the wording agrees
 * wherever it appears. Nothing is computed anew beyond rounding and percentages, and no state is
 * kept between calls.
 */
#include "texts/diagnostics_text.h"

#include <cmath>

namespace texts {

namespace {

using diagnostics::Diagnostics;
using diagnostics::Warning;
using diagnostics::WarningKind;

std::string fixed(double v, int decimals, const platform::RegionalSymbols& s)
{
    return platform::formatFixed(v, decimals, s);
}

// Whole draws below the value, for a warning that the value falls short of
// a limit: 399.6 reads 399, not the limit itself.
std::string whole(double v, const platform::RegionalSymbols& s)
{
    return platform::formatFixed(std::floor(v), 0, s);
}

// An effective sample size as a figure: to the nearest whole draw, as R's
// posterior prints it (2956.63 reads 2957).
std::string ess(const std::optional<double>& v, const platform::RegionalSymbols& s)
{
    return v ? fixed(*v, 0, s) : kUndefined;
}

// An expected count to two decimals; smaller ones all read alike, since
// only their being far below 1 matters.
std::string expectedCount(double v, const platform::RegionalSymbols& s)
{
    // 0.004 reads "< 0.01", while 0.01 itself is printed as a figure.
    return v < 0.01 ? "< " + fixed(0.01, 2, s) : fixed(v, 2, s);
}

}  // namespace

std::string figure(const std::optional<double>& value, int decimals, const platform::RegionalSymbols& symbols)
{
    return value ? fixed(*value, decimals, symbols) : kUndefined;
}

std::vector<FigureRow> figureRows(const Diagnostics& d, const platform::RegionalSymbols& s)
{
    // The rows are built in display order. Eight come first, then two per chain, then seven, so
    // four chains give 23 rows and a run without chains 15.
    std::vector<FigureRow> rows = {
        {"R-hat (rank-normalised, split, folded)", figure(d.rhat, 4, s)},
        {"Bulk effective sample size", ess(d.essBulk, s)},
        {"Tail effective sample size", ess(d.essTail, s)},
        {"Monte Carlo SE of the mean", figure(d.mcseMean, 5, s)},
        {"Monte Carlo SE of the 2.5% quantile", figure(d.mcseQ025, 5, s)},
        {"Monte Carlo SE of the 97.5% quantile", figure(d.mcseQ975, 5, s)},
        {"Posterior mean", fixed(d.mean, 5, s)},
        {"Posterior standard deviation", figure(d.sd, 5, s)},
    };
    for (std::size_t i = 0; i < d.chains.size(); ++i) {
        // Chains are numbered from 1 for the reader, while the index starts at 0.
        const std::string n = platform::formatInteger(static_cast<std::int64_t>(i + 1), s);
        rows.push_back({"Chain " + n + " acceptance rate", figure(d.chains[i].acceptance, 3, s)});
        rows.push_back({"Chain " + n + " mean", fixed(d.chains[i].mean, 5, s)});
    }
    rows.push_back({"95% highest-density interval",
                    d.hpd ? "[" + fixed(d.hpd->lower, 5, s) + ", " + fixed(d.hpd->upper, 5, s) + "]" : kUndefined});
    rows.push_back({"ML estimate at the thresholds", fixed(d.fit.estimate, 5, s) + (d.fit.atBoundary ? " (at the limit)" : "")});
    rows.push_back({"Standard error of the ML estimate", figure(d.fit.se, 5, s)});
    rows.push_back({"Likelihood-ratio test of the model", modelTestText(d.fit, s)});
    // The value reads, for instance, "3 of 20, smallest 0.42".
    rows.push_back({"Cells with an expected count below 5 (ML table)",
                    platform::formatInteger(d.fit.smallExpectedCells, s) + " of " + platform::formatInteger(d.fit.cells, s)
                        + ", smallest " + expectedCount(d.fit.smallestExpected, s)});
    rows.push_back({"Quadrature pieces at the depth limit (ML table)",
                    platform::formatInteger(d.fit.depthLimitHits, s)});
    rows.push_back({"Quadrature pieces at the depth limit (all chains)",
                    platform::formatInteger(d.chainDepthLimitHits, s)});
    return rows;
}

std::string modelTestText(const diagnostics::ModelFit& fit, const platform::RegionalSymbols& s)
{
    const std::string g2 = "G\u00B2 = " + fixed(fit.g2, 3, s) + ", df = " + platform::formatInteger(fit.df, s);
    // A Kx x Ky table leaves Kx * Ky - Kx - Ky degrees of freedom: 15 for 5 x 5, but 4 - 2 - 2 = 0
    // for 2 x 2, where there is no p-value to print.
    if (!fit.pValue)
        return g2 + ": no test, a 2 \u00D7 2 table fits the model exactly";
    // A p of 0.00003 would print as 0.0000 at four decimals, so it is given as a bound; 0.0001
    // itself is printed as a figure.
    return g2 + (*fit.pValue < 0.0001 ? ", p < " + fixed(0.0001, 4, s) : ", p = " + fixed(*fit.pValue, 4, s));
}

// Each kind's figures are there by construction (the diagnostics and the
// shard reader fill them); value() makes a missing one a thrown fault in the
// program rather than a read of nothing.
std::string warningText(const Warning& w, const platform::RegionalSymbols& s)
{
    switch (w.kind) {
    case WarningKind::RhatHigh:
        // The value has one decimal more than the limit, so 1.012 does not read as the limit 1.01.
        return "R-hat is " + fixed(w.value.value(), 3, s) + ", not below " + fixed(w.limit.value(), 2, s)
               + ": the chains do not agree with each other, so the posterior summary may not describe the "
                 "posterior. Longer chains are needed before the result can be trusted.";
    case WarningKind::BulkEssLow:
        return "The bulk effective sample size is " + whole(w.value.value(), s) + ", below " + whole(w.limit.value(), s)
               + ": the chains hold too little independent information for a reliable posterior mean and median.";
    case WarningKind::TailEssLow:
        return "The tail effective sample size is " + whole(w.value.value(), s) + ", below " + whole(w.limit.value(), s)
               + ": the 2.5% and 97.5% quantiles, and so the 95% interval, are uncertain.";
    case WarningKind::AcceptanceOutOfRange:
        // Rates are fractions, so 0.123 reads 12.3%. w.chain is printed as stored, without the + 1
        // that figureRows applies to its index. The explanation depends on the low limit alone: a
        // rate that is not below it is described as coming from steps that were too small.
        return "Chain " + platform::formatInteger(w.chain.value(), s) + " accepted "
               + fixed(w.value.value() * 100.0, 1, s) + "% of its proposals, outside "
               + fixed(diagnostics::kAcceptanceLow * 100.0, 0, s) + "% to "
               + fixed(diagnostics::kAcceptanceHigh * 100.0, 0, s) + "%: "
               + (w.value.value() < diagnostics::kAcceptanceLow
                      ? "its steps were too large, it seldom moved and its draws carry little information."
                      : "its steps were too small, so it explored the posterior slowly.");
    case WarningKind::ConvergenceUndefined:
        // This kind reads no figure, so its optional members may be empty.
        return "R-hat or the effective sample sizes are undefined: the chains never moved, or all draws are "
               "equal, so nothing can be said about their convergence.";
    case WarningKind::FitAtBoundary:
        return "The likelihood is highest at rho = " + fixed(w.value.value(), 5, s)
               + ", the end of the range searched: the table fits a correlation of \u00B11, and the standard "
                 "error and the model test are not reliable.";
    case WarningKind::ExpectedCountsLow:
        // value and limit are shares of the cells, 0.25 reading 25.0% and 0.2 reading 20%, while
        // smallest is a count and goes through expectedCount.
        return "Under the fitted model " + fixed(w.value.value() * 100.0, 1, s)
               + "% of the cells have an expected count below 5, and the smallest is "
               + expectedCount(w.smallest.value(), s)
               + ": the p-value of the G\u00B2 test comes from a chi-square approximation that needs larger "
                 "expected counts (at most " + fixed(w.limit.value() * 100.0, 0, s)
               + "% of the cells below 5 and none below 1), so it is not reliable. Merging sparse categories "
                 "makes the test usable.";
    }
    // Reached only by a kind without a case above; as there is no default label, a compiler can
    // warn when a new kind is left out.
    return {};
}

std::string warningKindName(WarningKind kind)
{
    // Scripts compare these names, so they carry no figures or regional symbols, and renaming one
    // breaks its readers.
    switch (kind) {
    case WarningKind::RhatHigh:
        return "rhat_high";
    case WarningKind::BulkEssLow:
        return "bulk_ess_low";
    case WarningKind::TailEssLow:
        return "tail_ess_low";
    case WarningKind::AcceptanceOutOfRange:
        return "acceptance_out_of_range";
    case WarningKind::ConvergenceUndefined:
        return "convergence_undefined";
    case WarningKind::FitAtBoundary:
        return "fit_at_boundary";
    case WarningKind::ExpectedCountsLow:
        return "expected_counts_low";
    }
    return "unknown";
}

std::vector<std::string> runSummaryLines(const Diagnostics& d, double lower95, double upper95,
                                         const platform::RegionalSymbols& s, engine::Method method)
{
    std::vector<std::string> lines;
    std::string interval = "rho = " + fixed(d.mean, 5, s) + " (posterior mean), 95% interval [" + fixed(lower95, 5, s)
                           + ", " + fixed(upper95, 5, s) + "]";
    // The HPD interval joins the first line rather than adding one, so a missing interval leaves
    // the number of lines unchanged.
    if (d.hpd)
        interval += ", 95% HPD [" + fixed(d.hpd->lower, 5, s) + ", " + fixed(d.hpd->upper, 5, s) + "]";
    lines.push_back(interval);
    // The method decides here, not an empty chain list: an exact run has no chains to take these
    // figures from, and one plain sentence replaces a row of undefined values.
    if (method == engine::Method::exact)
        lines.push_back("Exact posterior by quadrature: no chains, so no R-hat, ESS or Monte Carlo error");
    else
        lines.push_back("R-hat " + figure(d.rhat, 4, s) + ", bulk-ESS " + ess(d.essBulk, s) + ", tail-ESS "
                    + ess(d.essTail, s) + ", MCSE of the mean " + figure(d.mcseMean, 5, s));
    lines.push_back("ML estimate " + fixed(d.fit.estimate, 5, s) + (d.fit.atBoundary ? " (at the limit)" : "")
                    + ", SE " + figure(d.fit.se, 5, s) + "; " + modelTestText(d.fit, s));
    // Either this line or one line per warning follows, so a summary without warnings has four
    // lines.
    if (d.warnings.empty())
        lines.push_back("No warnings.");
    for (const Warning& w : d.warnings)
        lines.push_back("Warning: " + warningText(w, s));
    return lines;
}

}  // namespace texts
