// The questionnaires shipped among the examples read as their descriptions
// say: the bfi subset's answer counts as R's psych package gives them, the
// synthetic SPSS file's missing answers of both kinds.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "import/data_file.h"
#include "import/item_coding.h"
#include "texts/import_text.h"

namespace {

import::ItemSet readExample(const std::string& name)
{
    // The examples directory is a string macro supplied by the build, so the test does not depend
    // on the folder it is run from.
    const std::string path = std::string(POLYCHORIC_EXAMPLES_DIR) + "/" + name;
    auto raw = import::readDataFile(path);
    // A problem is recorded as a failure and an empty set returned, so the size assertions in the
    // callers end the test before any item is indexed.
    if (auto* p = std::get_if<import::ImportProblem>(&raw)) {
        ADD_FAILURE() << texts::importProblemText(*p);
        return {};
    }
    auto set = import::chooseItems(std::get<import::RawTable>(raw), {});
    if (auto* p = std::get_if<import::ImportProblem>(&set)) {
        ADD_FAILURE() << texts::importProblemText(*p);
        return {};
    }
    return std::get<import::ItemSet>(set);
}

TEST(ShippedExamples, BfiSubsetHasTheAnswerCountsOfPsych)
{
    const import::ItemSet set = readExample("bfi_agreeableness_conscientiousness.csv");
    EXPECT_EQ(set.rows, 400);
    // colSums(!is.na(bfi[1:400, items])) in R with psych 2.2.9.
    const std::pair<const char*, std::int64_t> observed[] = {{"A1", 398}, {"A2", 397}, {"A3", 396}, {"A4", 398},
                                                             {"A5", 399}, {"C1", 399}, {"C2", 399}, {"C3", 398},
                                                             {"C4", 398}, {"C5", 400}};
    // Guards the loop, which indexes the items and the expected counts together and so also fixes
    // their order.
    ASSERT_EQ(set.items.size(), std::size(observed));
    for (std::size_t k = 0; k < set.items.size(); ++k) {
        EXPECT_EQ(set.items[k].name, observed[k].first);
        // Counts answers and not rows: A1 has 398 in 400 rows, so two are missing.
        EXPECT_EQ(set.items[k].observed, observed[k].second) << observed[k].first;
        EXPECT_EQ(set.items[k].K(), 6);
    }
    ASSERT_EQ(set.skipped.size(), 1u);
    EXPECT_EQ(set.skipped[0].name, "age");
    // Age is left out when no columns are named, but it could still be analysed if asked for by
    // name.
    EXPECT_TRUE(set.skipped[0].choosable);
}

#if POLYCHORIC_HAVE_READSTAT
TEST(ShippedExamples, SyntheticSpssSurveyKeepsCode9OutOfTheCategories)
{
    const import::ItemSet set = readExample("synthetic_survey_missing.sav");
    EXPECT_EQ(set.rows, 500);
    ASSERT_EQ(set.items.size(), 10u);
    std::int64_t missing = 0;
    for (const import::Item& item : set.items) {
        // Exactly five names in the order of their values. Had 9 been taken for an answer, a sixth
        // category would appear.
        EXPECT_EQ(item.categories, (std::vector<std::string>{"strongly disagree", "disagree", "neither", "agree",
                                                             "strongly agree"}))
            << item.name;
        // Each item covers 500 rows, so what is not observed is missing, whichever kind of missing
        // value the file used.
        missing += 500 - item.observed;
    }
    // About 4% of the 5000 answers.
    EXPECT_GT(missing, 100);
    // With 10 items of 500 rows, 4% is about 200 missing answers. The bounds of 100 and 300 allow
    // roughly 2% to 6%.
    EXPECT_LT(missing, 300);
    ASSERT_EQ(set.skipped.size(), 1u);
    EXPECT_EQ(set.skipped[0].name, "respondent");
}
#endif

}  // namespace
