// The sentence of each refusal of the data: the report's last line and a
// pair's message in the matrix alike.
#include "texts/refusal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace refusal = engine::refusal;

// Feeds one problem of each refusal kind through refusalLine and compares the whole sentence, so a
// change of wording, number or punctuation fails here. The symbols passed are default-constructed,
// which keeps the expected text free of the user's locale.
TEST(RefusalText, EachRuleIsWordedFromItsValues)
{
    // The variable index counts from 0 but the category number is printed as given:
    // EmptyCategory{1, 12} reads "category 12 of the second variable".
    const struct {
        engine::EstimationProblem problem;
        const char* line;
    } rows[] = {
        {{refusal::NoCases{}}, "The estimation cannot run: the data block has no cases."},
        {{refusal::OneCategory{0}}, "The estimation cannot run: the first variable has only one category."},
        {{refusal::OneCategory{1}}, "The estimation cannot run: the second variable has only one category."},
        {{refusal::EqualCodes{1}},
         "The estimation cannot run: the correlation coefficient is not a number, because all codes of the second "
         "variable are equal."},
        {{refusal::CorrelationNotANumber{}}, "The estimation cannot run: the correlation coefficient is not a number."},
        {{refusal::EmptyCategory{0, 1}}, "The estimation cannot run: category 1 of the first variable has no cases."},
        {{refusal::EmptyCategory{1, 12}}, "The estimation cannot run: category 12 of the second variable has no cases."},
        {{refusal::CasesDoNotFit{2147483647}}, "The estimation cannot run: the 2147483647 cases do not fit in memory."},
    };
    // EXPECT_EQ lets the loop go on, so one run reports every wrong sentence.
    for (const auto& row : rows)
        EXPECT_EQ(texts::refusalLine(row.problem, platform::RegionalSymbols{}), row.line);
}

}  // namespace
