// The check of the matrix of posterior means in words, from the figures the
// check gives (tests/matrix/definiteness_test.cpp shows how it finds them):
// what was left out, the eigenvalue in the symbols asked for, the pairs
// that pull it below zero.
#include "texts/definiteness_text.h"

#include <gtest/gtest.h>

namespace {

TEST(DefinitenessText, ItemsLeftOutAndTheResultAreSaid)
{
    diagnostics::DefinitenessCheck some;
    some.covered = {2, 3};
    some.leftOut = {0, 1};
    some.missingPairs = 3;
    some.smallestEigenvalue = 0.7;
    some.positiveDefinite = true;
    EXPECT_EQ(texts::definitenessText(some, {"q1", "q2", "q3", "q4"}),
              "3 pairs have no estimate, so the check covers 2 of the 4 items (left out: q1, q2). "
              "Smallest eigenvalue of the matrix of posterior means: 0.7000. The matrix is positive definite.");

    diagnostics::DefinitenessCheck one;
    one.covered = {0, 1, 2};
    one.missingPairs = 1;
    one.smallestEigenvalue = 0.25;
    one.positiveDefinite = true;
    EXPECT_EQ(texts::definitenessText(one, {"a", "b", "c"}),
              "1 pair has no estimate, so the check covers 3 of the 3 items. "
              "Smallest eigenvalue of the matrix of posterior means: 0.2500. The matrix is positive definite.");

    diagnostics::DefinitenessCheck nothing;
    nothing.covered = {2};
    nothing.leftOut = {0, 1};
    nothing.missingPairs = 3;
    EXPECT_EQ(texts::definitenessText(nothing, {"a", "b", "c"}),
              "3 pairs have no estimate, so the check covers 1 of the 3 items (left out: a, b). Fewer than two "
              "items have all their pairs estimated; the matrix of posterior means cannot be checked.");
}

// The eigenvalue in the user's notation for the matrix view, the same digits
// as the plain text of the files; the pairs that pull it down by their names.
TEST(DefinitenessText, TheEigenvalueTakesTheSymbolsAskedForAndThePullingPairsAreNamed)
{
    diagnostics::DefinitenessCheck check;
    check.covered = {0, 1, 2};
    check.smallestEigenvalue = -0.2;
    check.pulling = {{0, 1, -0.0667}, {0, 2, -0.0667}, {1, 2, -0.0667}};
    const struct {
        platform::RegionalSymbols symbols;
        std::string eigenvalue;
    } rows[] = {
        {{}, "-0.2000"},
        {{",", "-"}, "-0,2000"},
        {{",", "\u2212"}, "\u22120,2000"},
        {{"\u066B", "\u061C-"}, "\u061C-0\u066B2000"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(texts::definitenessText(check, {"a", "b", "c"}, row.symbols),
                  "Smallest eigenvalue of the matrix of posterior means: " + row.eigenvalue
                      + ". The matrix is not positive definite, so a factor analysis or a structural equation "
                        "model cannot use it as it is; it has not been smoothed. The pairs that pull the smallest "
                        "eigenvalue below zero most: a–b, a–c, b–c.")
            << row.eigenvalue;
}

}  // namespace
