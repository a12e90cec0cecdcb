// The split of a matrix's pairs into shards: every pair in exactly one
// shard, the costliest first to the least loaded shard, the same split
// every time; and each pair's cost from its complete cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "matrix/shard_plan.h"
#include "import/pair_cases.h"
#include "questionnaire.h"

namespace {

TEST(ShardPlan, TheCostliestPairGoesToTheLeastLoadedShard)
{
    // By hand: 9 (pair 1) to shard 0; 7 (pair 3) to 1; 7 (pair 4) to 1,
    // now 14 against 9; 5 (pair 0) to 0, 14 each; 2 (pair 2) to the lower
    // number, 0; 1 (pair 5) to 1, the lesser load.
    const auto plan = matrix::planShards({5, 9, 2, 7, 7, 1}, 2);
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0], (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(plan[1], (std::vector<std::size_t>{3, 4, 5}));
}

TEST(ShardPlan, EveryPairInOneShardAndTheLoadsWithinOnePair)
{
    std::vector<std::int64_t> costs;
    for (int k = 0; k < 500; ++k)
        costs.push_back(matrix::pairCost(2 + k % 7, 2 + k % 5, 100 + (k * 37) % 400));
    for (std::size_t shards : {std::size_t{1}, std::size_t{3}, std::size_t{16}, std::size_t{499}, std::size_t{600}}) {
        const auto plan = matrix::planShards(costs, shards);
        ASSERT_EQ(plan.size(), shards);
        std::vector<int> seen(costs.size(), 0);
        std::int64_t least = INT64_MAX, most = 0;
        for (const auto& pairs : plan) {
            EXPECT_TRUE(std::is_sorted(pairs.begin(), pairs.end()));
            std::int64_t load = 0;
            for (std::size_t k : pairs) {
                ++seen[k];
                load += costs[k];
            }
            least = std::min(least, load);
            most = std::max(most, load);
        }
        EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; })) << shards;
        // The greedy split's bound: no shard exceeds another by more than
        // one pair's cost, as long as there are pairs for every shard.
        if (shards <= costs.size()) {
            EXPECT_LE(most - least, *std::max_element(costs.begin(), costs.end())) << shards;
        }
        EXPECT_EQ(plan, matrix::planShards(costs, shards)) << "the same split twice";
    }
}

TEST(ShardPlan, OutOfRangeShardCountsAreTheCallersMistake)
{
    EXPECT_THROW(matrix::planShards({1, 2}, 0), std::invalid_argument);
    EXPECT_THROW(matrix::planShards({1, 2}, matrix::kMaxShards + 1), std::invalid_argument);
}

TEST(ShardPlan, APairsCostCountsItsCellsAndItsCompleteCases)
{
    // 70 cases (more than one word of 64), items missing every 3rd, 5th and
    // no case; the complete cases as the pair's own table counts them.
    const import::ItemSet set =
        testsupport::questionnaire(70, {{0.0}, {-0.5, 0.5}, {-1, 0, 1}}, {0.6, 0.5, 0.4}, {3, 5, 0});
    const std::vector<std::int64_t> costs = matrix::pairCosts(set);
    ASSERT_EQ(costs.size(), 3u);
    std::size_t k = 0;
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = i + 1; j < 3; ++j, ++k) {
            const import::PairCases cases = import::pairCases(set.items[i], set.items[j]);
            EXPECT_EQ(costs[k], matrix::pairCost(cases.Kx, cases.Ky, cases.N())) << i << "," << j;
        }
    EXPECT_GT(matrix::pairCost(2, 3, 50), matrix::pairCost(2, 2, 50));
    EXPECT_GT(matrix::pairCost(2, 2, 51), matrix::pairCost(2, 2, 50));
}

}  // namespace
