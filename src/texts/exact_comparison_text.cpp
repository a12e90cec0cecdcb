/*
 * Turns the finished comparison of the chains with the exact posterior into text, without judging
 * any figure itself: whether one strays is read from the row's warns flag. comparisonRows gives
 * the table a line per figure, and comparisonVerdict passes the flagged rows to
 * comparisonWarningText. Both paths take names from comparedFigureName and numbers from value(),
 * so a figure reads the same in the table and in its sentence.
 */
#include "texts/exact_comparison_text.h"

#include <cmath>

#include "texts/diagnostics_text.h"

namespace texts {

namespace {

using engine::ComparedFigure;
using engine::FigureComparison;

// Six decimals: the floor of the rule, 1e-5, is then a visible digit.
constexpr int kDecimals = 6;

std::string value(double v, const platform::RegionalSymbols& s) { return platform::formatFixed(v, kDecimals, s); }

// The test for zero compares texts, not numbers, so formatFixed's own rounding decides: at six
// decimals 0.0000002 gives the text of 0.0 and gets no plus. The zero must be formatted with the
// same decimals and symbols, or the texts could never match.
std::string signedText(double v, int decimals, const platform::RegionalSymbols& s)
{
    const std::string text = platform::formatFixed(v, decimals, s);
    // A positive difference carries its sign too, so the column reads as
    // differences; one that rounds to zero carries none.
    return v > 0.0 && text != platform::formatFixed(0.0, decimals, s) ? "+" + text : text;
}

std::string mcseText(const FigureComparison& row, const platform::RegionalSymbols& s)
{
    if (row.mcse)
        return value(*row.mcse, s);
    // A missing error is worded by figure: the two interval ends say that no estimate exists, the
    // other figures show kUndefined.
    return row.figure == ComparedFigure::hpdLower || row.figure == ComparedFigure::hpdUpper ? "no estimate"
                                                                                            : kUndefined;
}

}  // namespace

std::string comparisonHeading()
{
    return "The chains beside the exact posterior of the same table (by quadrature, without Monte Carlo error):";
}

std::string comparedFigureName(ComparedFigure figure)
{
    switch (figure) {
    case ComparedFigure::mean:
        return "Posterior mean";
    case ComparedFigure::sd:
        return "Posterior standard deviation";
    case ComparedFigure::q025:
        return "2.5% quantile (95% interval, lower end)";
    case ComparedFigure::q25:
        return "25% quantile (lower quartile)";
    case ComparedFigure::q50:
        return "50% quantile (median)";
    case ComparedFigure::q75:
        return "75% quantile (upper quartile)";
    case ComparedFigure::q975:
        return "97.5% quantile (95% interval, upper end)";
    case ComparedFigure::hpdLower:
        return "95% highest-density interval, lower end";
    case ComparedFigure::hpdUpper:
        return "95% highest-density interval, upper end";
    }
    // Reached only by a value outside the enumerators above, since the switch has no default.
    return {};
}

std::vector<ComparisonRow> comparisonRows(const std::vector<FigureComparison>& rows, const platform::RegionalSymbols& s)
{
    std::vector<ComparisonRow> out;
    // The initialisers follow the member order of ComparisonRow. Six of them are strings in a row,
    // so the compiler would not notice two that were swapped. Without a ratio the errors cell
    // stays empty.
    for (const FigureComparison& r : rows)
        out.push_back({comparedFigureName(r.figure), value(r.exact, s), value(r.chains, s),
                       signedText(r.difference, kDecimals, s), mcseText(r, s),
                       r.errors ? signedText(*r.errors, 1, s) : "", r.warns});
    return out;
}

std::string comparisonWarningText(const FigureComparison& row, const platform::RegionalSymbols& s)
{
    std::string text = "The chains' " + comparedFigureName(row.figure) + " is " + value(row.chains, s)
                       + ", the exact one " + value(row.exact, s) + ": they differ by "
                       + value(std::fabs(row.difference), s);
    // A row with errors must have mcse too, because *row.mcse is read here without a test of its
    // own. A flagged row without errors is worded as having an error of 0.
    if (row.errors)
        text += ", " + platform::formatFixed(std::fabs(*row.errors), 1, s) + " times its Monte Carlo error of "
                + value(*row.mcse, s);
    else
        text += ", and its Monte Carlo error is 0";
    return text + ", more than " + platform::formatFixed(engine::kComparedErrors, 0, s)
           + " Monte Carlo errors and more than " + value(engine::kComparedFloor, s)
           + ". The chains have not described the posterior as closely as their Monte Carlo error claims: "
             "they may not have converged, or their draws depend on each other more than the effective "
             "sample size shows. The exact figure is the posterior's own.";
}

std::vector<std::string> comparisonVerdict(const std::vector<FigureComparison>& rows, const platform::RegionalSymbols& s)
{
    std::vector<std::string> lines;
    for (const FigureComparison& r : rows)
        if (r.warns)
            lines.push_back(comparisonWarningText(r, s));
    // Must run before the closing note is added, because empty lines stand for "nothing warned".
    // An empty rows therefore also yields the sentence of agreement. Two flagged figures give
    // three lines, none gives two.
    if (lines.empty())
        lines.push_back("The chains agree with the exact posterior: no figure differs from it by more than both "
                        + platform::formatFixed(engine::kComparedErrors, 0, s) + " Monte Carlo errors and "
                        + value(engine::kComparedFloor, s) + ".");
    lines.push_back("The ends of the highest-density interval have no estimate of their Monte Carlo error, which "
                    "is larger than a quantile's; they are shown for comparison only.");
    return lines;
}

}  // namespace texts
