/*
 * Pins the mark pairMark derives from a list of warnings, and its agreement with warningMark,
 * which returns the same symbol without the leading space.
 */
#include "windows/pair_mark.h"

#include <gtest/gtest.h>

namespace {

using diagnostics::Warning;
using diagnostics::WarningKind;

TEST(PairMark, TheSparseTableAloneGetsTheLighterMarkEveryOtherWarningTheStrongOne)
{
    // No row varies these numbers, so the expected marks differ by kind alone.
    const Warning sparse{WarningKind::ExpectedCountsLow, 0.4, 0.2, std::nullopt, 0.8};
    const Warning rhat{WarningKind::RhatHigh, 1.05, 1.01};
    const Warning acceptance{WarningKind::AcceptanceOutOfRange, 0.05, 0.15, 3};
    const struct {
        const char* name;
        std::vector<Warning> warnings;
        // Includes the separating space, so an empty list must give no space either.
        std::string mark;
    } rows[] = {
        {"no warning", {}, ""},
        {"sparse table only", {sparse}, " °"},
        {"R-hat only", {rhat}, " !"},
        {"a chain's acceptance only", {acceptance}, " !"},
        {"sparse table and R-hat", {sparse, rhat}, " !"},
        {"R-hat and sparse table", {rhat, sparse}, " !"},
    };
    // The mixed rows hold both orders: judging by the first or last warning alone would fail one.
    for (const auto& row : rows)
        EXPECT_EQ(windows::pairMark(row.warnings), row.mark) << row.name;
    // A warning's own mark is the mark of a pair that has only that warning.
    for (const Warning& w : {sparse, rhat, acceptance})
        EXPECT_EQ(" " + windows::warningMark(w), windows::pairMark({w}));
}

}  // namespace
