// Chains given the counts of the table instead of the cases run the same
// chains to the last bit: the likelihood reads only the counts. The cases'
// path is the reference; both stages are run from each.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sampler/adaptive_stage.h"
#include "sampler/main_stage.h"
#include "sampler/small_table.h"

namespace {

using namespace MyMCMC;

// Counted here from the cases, independently of the chain's own counting.
std::vector<std::int32_t> countsOf(const SmallTable& t)
{
    std::vector<std::int32_t> counts(9, 0);
    for (std::size_t i = 0; i < t.X.size(); ++i)
        ++counts[static_cast<std::size_t>((t.X[i] - 1) * 3 + (t.Y[i] - 1))];
    return counts;
}

TEST(TableInit, TheTableGivesTheChainsOfTheCasesBitForBit)
{
    const SmallTable t(2);
    const std::vector<std::int32_t> counts = countsOf(t);
    const ChainData cases = t.data();
    ChainData table = cases;
    table.X = nullptr;
    table.Y = nullptr;
    table.table = counts.data();

    const TuningResult tunedCases = runAdaptiveStage(cases, 0.3, {});
    const TuningResult tunedTable = runAdaptiveStage(table, 0.3, {});
    ASSERT_EQ(tunedCases.cycles, tunedTable.cycles);
    EXPECT_EQ(std::memcmp(&tunedCases.start, &tunedTable.start, sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(&tunedCases.sgm, &tunedTable.sgm, sizeof(double)), 0);

    const MainStageResult fromCases = runMainStage(cases, tunedCases.start, tunedCases.sgm, {});
    const MainStageResult fromTable = runMainStage(table, tunedTable.start, tunedTable.sgm, {});
    ASSERT_EQ(fromCases.chains.size(), fromTable.chains.size());
    for (std::size_t c = 0; c < fromCases.chains.size(); ++c) {
        const MCMCPolyChoric& a = *fromCases.chains[c];
        const MCMCPolyChoric& b = *fromTable.chains[c];
        ASSERT_EQ(a.NSimu, b.NSimu);
        EXPECT_EQ(std::memcmp(a.rho, b.rho, sizeof(double) * static_cast<std::size_t>(a.NSimu + 1)), 0) << c;
        EXPECT_EQ(a.cnt_rho, b.cnt_rho);
        EXPECT_EQ(b.X, nullptr);  // the cases were not copied
        for (int k = 0; k < 3; ++k)
            for (int h = 0; h < 3; ++h)
                EXPECT_EQ(b.Nkh[k][h], counts[static_cast<std::size_t>(k * 3 + h)]);
    }
}

}  // namespace
