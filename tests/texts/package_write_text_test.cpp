// What the tools that write SPSS and Stata files say when one is not written.
#include "texts/package_write_text.h"

#include <gtest/gtest.h>

namespace {

namespace pw = import::package_write;

TEST(PackageWriteText, NamesTheFileOrGivesReadStatsReason)
{
    const struct {
        import::PackageWriteProblem problem;
        const char* message;
    } rows[] = {
        {pw::CannotCreate{}, "cannot create seeds/a.sav"},
        {pw::WriterFailed{"A provided name was empty"}, "ReadStat: A provided name was empty"},
        {pw::CannotWrite{}, "cannot write seeds/a.sav"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(texts::packageWriteProblemText("seeds/a.sav", row.problem), row.message);
}

}  // namespace
