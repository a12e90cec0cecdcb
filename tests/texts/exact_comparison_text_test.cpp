// The comparison's words: each row's numbers in the user's symbols, a
// sentence for a figure that strays with its figures, and the verdict.
#include "texts/exact_comparison_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::ComparedFigure;
using engine::FigureComparison;

// A planted run, as engine::compareFigure would give it: the mean agrees,
// the 97.5% quantile strays by 6 errors.
std::vector<FigureComparison> planted()
{
    return {{ComparedFigure::mean, 0.4996, 0.5, 0.0004, 0.0007, 0.0004 / 0.0007, false},
            {ComparedFigure::q975, 0.5659, 0.5719, 0.006, 0.001, 6.0, true},
            {ComparedFigure::hpdLower, 0.4292, 0.4261, -0.0031, std::nullopt, std::nullopt, false}};
}

TEST(ExactComparisonText, RowsFollowTheRegionalSymbols)
{
    platform::RegionalSymbols comma;
    comma.decimalSeparator = ",";
    comma.minusSign = "\u2212";
    const std::vector<texts::ComparisonRow> rows = texts::comparisonRows(planted(), comma);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].label, "Posterior mean");
    EXPECT_EQ(rows[0].exact, "0,499600");
    EXPECT_EQ(rows[0].chains, "0,500000");
    EXPECT_EQ(rows[0].difference, "+0,000400");
    EXPECT_EQ(rows[0].mcse, "0,000700");
    EXPECT_EQ(rows[0].errors, "+0,6");
    EXPECT_FALSE(rows[0].warns);
    EXPECT_TRUE(rows[1].warns);
    EXPECT_EQ(rows[1].errors, "+6,0");
    EXPECT_EQ(rows[2].difference, "\u22120,003100");
    EXPECT_EQ(rows[2].mcse, "no estimate");
    EXPECT_EQ(rows[2].errors, "");
}

TEST(ExactComparisonText, TheVerdictNamesEachFigureThatStrays)
{
    const platform::RegionalSymbols plain;
    const std::vector<std::string> warned = texts::comparisonVerdict(planted(), plain);
    ASSERT_EQ(warned.size(), 2u);  // the quantile's sentence, then the note on the HPD ends
    EXPECT_EQ(warned[0].rfind("The chains' 97.5% quantile (95% interval, upper end) is 0.571900, the exact one "
                              "0.565900: they differ by 0.006000, 6.0 times its Monte Carlo error of 0.001000, "
                              "more than 5 Monte Carlo errors and more than 0.000010.",
                              0),
              0u)
        << warned[0];
    EXPECT_NE(warned[1].find("highest-density"), std::string::npos);

    std::vector<FigureComparison> agreeing = planted();
    agreeing.erase(agreeing.begin() + 1);
    const std::vector<std::string> calm = texts::comparisonVerdict(agreeing, plain);
    ASSERT_EQ(calm.size(), 2u);
    EXPECT_EQ(calm[0], "The chains agree with the exact posterior: no figure differs from it by more than both 5 "
                       "Monte Carlo errors and 0.000010.");
}

}  // namespace
