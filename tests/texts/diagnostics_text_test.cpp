// The diagnostics' words: undefined figures say so, numbers follow the
// user's regional symbols, every warning kind has a sentence with its figure.
#include "texts/diagnostics_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using diagnostics::Diagnostics;
using diagnostics::Warning;
using diagnostics::WarningKind;

// Words hand-built Diagnostics values through the texts functions and compares the strings they
// give. The base run supplied here has draws that all equal 0.3, so its sd is 0, and R-hat and the
// effective sample sizes are left unset. Tests take a fresh copy by value and fill in just the
// fields whose wording they check, so no test sees another's changes. Warnings are built
// separately and worded one at a time by warningText, then once more as part of runSummaryLines.
Diagnostics neverMoved()
{
    Diagnostics d;
    d.mean = 0.3;
    d.sd = 0.0;
    d.hpd = diagnostics::Interval{0.3, 0.3};
    // The two chains differ in their acceptance: 0.0 is a rate that exists and is zero, while
    // std::nullopt is a chain with no rate to give, which must be worded as undefined.
    d.chains = {{0.0, 0.3}, {std::nullopt, 0.3}};
    d.fit.estimate = 0.25;
    d.fit.g2 = 1.5;
    // With no degrees of freedom and pValue left unset, modelTestText has to leave out its "p ="
    // part.
    d.fit.df = 0;
    return d;
}

TEST(DiagnosticsText, UndefinedFiguresAreNamedNeverNaN)
{
    const platform::RegionalSymbols plain;
    // Both spellings are searched in every row, so a figure that slips through unworded is caught
    // even where no index below looks at it.
    for (const auto& row : texts::figureRows(neverMoved(), plain)) {
        EXPECT_EQ(row.value.find("NaN"), std::string::npos) << row.label;
        EXPECT_EQ(row.value.find("nan"), std::string::npos) << row.label;
    }
    // Rows are picked by position from here on, so adding or moving a row in figureRows means
    // changing these indices too.
    const auto rows = texts::figureRows(neverMoved(), plain);
    EXPECT_EQ(rows[0].value, "undefined");                   // R-hat
    EXPECT_EQ(rows[1].value, "undefined");                   // bulk-ESS
    EXPECT_EQ(rows[7].value, "0.00000");                     // the sd of equal draws is 0, not undefined
    EXPECT_EQ(rows[10].value, "undefined");                  // chain 2 acceptance without proposals
    EXPECT_EQ(texts::modelTestText(neverMoved().fit, plain).find("p ="), std::string::npos);
}

TEST(DiagnosticsText, NumbersUseTheRegionalSymbols)
{
    platform::RegionalSymbols comma;
    comma.decimalSeparator = ",";
    comma.minusSign = "\u2212";
    Diagnostics d = neverMoved();
    // R-hat keeps four decimals: 1.00421 becomes 1,0042.
    d.rhat = 1.00421;
    d.fit.estimate = -0.5;
    d.fit.df = 15;
    d.fit.g2 = 24.6974;
    d.fit.pValue = 0.054158;
    const auto rows = texts::figureRows(d, comma);
    EXPECT_EQ(rows[0].value, "1,0042");
    EXPECT_EQ(texts::modelTestText(d.fit, comma), "G\u00B2 = 24,697, df = 15, p = 0,0542");
    // At four decimals 1e-9 would read 0,0000, so the text gives the bound "p < 0,0001" instead of
    // an equality.
    d.fit.pValue = 1e-9;
    EXPECT_EQ(texts::modelTestText(d.fit, comma), "G\u00B2 = 24,697, df = 15, p < 0,0001");
    d.fit.cells = 1600;
    d.fit.smallExpectedCells = 1597;
    d.fit.smallestExpected = 0.00032;
    // Holds d by reference, so each call words the fit as it stands at that moment. The row is
    // found by its label, and the fallback text cannot equal an expected value, so a renamed row
    // fails the check.
    const auto cellsRow = [&d, &comma] {
        for (const auto& row : texts::figureRows(d, comma))
            if (row.label == "Cells with an expected count below 5 (ML table)")
                return row.value;
        return std::string("no such row");
    };
    EXPECT_EQ(cellsRow(), "1597 of 1600, smallest < 0,01");
    // Two decimals are enough here: 1.0672 reads 1,07, whereas 0.00032 above would have read 0,00
    // and got the "< 0,01" form.
    d.fit.smallestExpected = 1.0672;
    EXPECT_EQ(cellsRow(), "1597 of 1600, smallest 1,07");
}

TEST(DiagnosticsText, EveryWarningNamesItsFigure)
{
    const platform::RegionalSymbols plain;
    // Holds a fragment, not the whole sentence, so the wording around the figure may change
    // without breaking the row.
    struct Row {
        Warning w;
        std::string contains;
    };
    // Sizes are cut, not rounded: 101.8 reads 101. Acceptance fails in two directions, 0.05 under
    // its limit of 0.15 and 0.98 over its limit of 0.6. A share of 8/36 is 0.2222 and reads 22.2%,
    // while 0.16 lies within the limit of 0.2 and gets the "at most 20%" wording.
    const Row rows[] = {
        {{WarningKind::RhatHigh, 1.0634, 1.01}, "1.063"},
        {{WarningKind::BulkEssLow, 73.3, 400}, "73, below 400"},
        {{WarningKind::TailEssLow, 101.8, 400}, "101, below 400"},
        {{WarningKind::AcceptanceOutOfRange, 0.05, 0.15, 3}, "Chain 3 accepted 5.0%"},
        {{WarningKind::AcceptanceOutOfRange, 0.98, 0.6, 1}, "too small"},
        {{WarningKind::ConvergenceUndefined}, "never moved"},
        {{WarningKind::FitAtBoundary, 0.99999, 0.99999}, "0.99999"},
        {{WarningKind::ExpectedCountsLow, 8.0 / 36.0, 0.2, std::nullopt, 0.0032}, "22.2% of the cells"},
        {{WarningKind::ExpectedCountsLow, 8.0 / 36.0, 0.2, std::nullopt, 0.0032}, "smallest is < 0.01"},
        {{WarningKind::ExpectedCountsLow, 0.16, 0.2, std::nullopt, 0.994}, "smallest is 0.99"},
        {{WarningKind::ExpectedCountsLow, 0.16, 0.2, std::nullopt, 0.994}, "at most 20%"},
    };
    for (const Row& row : rows)
        EXPECT_NE(texts::warningText(row.w, plain).find(row.contains), std::string::npos)
            << texts::warningText(row.w, plain);
}

// A warning made without a figure its kind words is a fault in the program:
// it is thrown, not read from nothing.
TEST(DiagnosticsText, AWarningWithoutItsFigureIsAThrownFault)
{
    const platform::RegionalSymbols plain;
    // Each of the three lacks a different figure: the R-hat value, the chain's number and the
    // smallest expected count.
    for (const Warning& w : {Warning{WarningKind::RhatHigh}, Warning{WarningKind::AcceptanceOutOfRange, 0.05, 0.15},
                             Warning{WarningKind::ExpectedCountsLow, 0.3, 0.2}})
        EXPECT_THROW(texts::warningText(w, plain), std::bad_optional_access);
}

TEST(DiagnosticsText, RunSummaryHasEstimateConvergenceFitAndWarnings)
{
    const platform::RegionalSymbols plain;
    Diagnostics d = neverMoved();
    d.mean = 0.49982;
    d.hpd = diagnostics::Interval{0.43, 0.565};
    d.rhat = 1.0014;
    d.essBulk = 2847.4;
    d.essTail = 2956.6;
    d.mcseMean = 0.00065;
    d.fit.estimate = 0.50313;
    d.fit.se = 0.035388;
    d.fit.df = 15;
    d.fit.g2 = 24.6974;
    d.fit.pValue = 0.054158;
    // The ends 0.42 and 0.56 of the 95% interval are passed separately, while the HPD interval
    // comes from d.
    const auto lines = texts::runSummaryLines(d, 0.42, 0.56, plain);
    // Stops the test if the count is wrong, since the lines are indexed below.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "rho = 0.49982 (posterior mean), 95% interval [0.42000, 0.56000], 95% HPD [0.43000, 0.56500]");
    // R's posterior prints these sizes rounded: 2847 and 2957.
    EXPECT_EQ(lines[1], "R-hat 1.0014, bulk-ESS 2847, tail-ESS 2957, MCSE of the mean 0.00065");
    EXPECT_EQ(lines[2], "ML estimate 0.50313, SE 0.03539; G\u00B2 = 24.697, df = 15, p = 0.0542");
    EXPECT_EQ(lines[3], "No warnings.");
    d.warnings = {{WarningKind::TailEssLow, 399.6, 400}};
    // A size just short of the limit does not read as the limit itself.
    EXPECT_EQ(texts::runSummaryLines(d, 0.42, 0.56, plain).back().rfind("Warning: The tail effective sample size is 399, below 400", 0), 0u);
    EXPECT_EQ(texts::warningKindName(WarningKind::AcceptanceOutOfRange), "acceptance_out_of_range");
}

}  // namespace
