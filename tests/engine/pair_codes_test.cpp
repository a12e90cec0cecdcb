// The data set of a pair built from codes in memory: counts and cumulative
// proportions by hand, thresholds against the normal distribution written
// from its formula, the refusals' sentences, and the caller's mistakes.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <variant>

#include "engine/pair_codes.h"
#include "engine/pair_run.h"

namespace {

// Phi(z) from erfc, in long double: independent of the engine's own quantile.
long double normalCdf(double z) { return 0.5L * std::erfc(-static_cast<long double>(z) / std::sqrt(2.0L)); }

TEST(PairCodes, CountsProportionsAndThresholds)
{
    // x: 2 ones, 3 twos, 1 three; y: 3 ones, 3 twos.
    const auto built = engine::pairDataSet({3, 2, {1, 2, 2, 1, 3, 2}, {1, 1, 2, 1, 2, 2}, "a", "b"});
    ASSERT_TRUE(std::holds_alternative<engine::DataSet>(built));
    const engine::DataSet& d = std::get<engine::DataSet>(built);
    EXPECT_EQ(d.N, 6);
    EXPECT_EQ(d.countX, (std::vector<std::int32_t>{2, 3, 1}));
    EXPECT_EQ(d.countY, (std::vector<std::int32_t>{3, 3}));
    EXPECT_EQ(d.cumx, (std::vector<double>{2.0 / 6.0, 5.0 / 6.0}));
    EXPECT_EQ(d.cumy, (std::vector<double>{3.0 / 6.0}));
    ASSERT_EQ(d.Cx.size(), 2u);
    for (std::size_t j = 0; j < d.Cx.size(); ++j)
        EXPECT_NEAR(static_cast<double>(normalCdf(d.Cx[j])), d.cumx[j], 1e-12);
    EXPECT_NEAR(d.Cy[0], 0.0, 1e-12);
    EXPECT_EQ(d.firstName, "a");
}

TEST(PairCodes, ARefusalEndsTheRunAndNamesTheRuleBroken)
{
    // The highest category of y holds no case.
    const engine::PairRecord r = engine::runPair(engine::PairCodes{2, 3, {1, 2, 1, 2}, {1, 2, 2, 1}, "x", "y"});
    EXPECT_EQ(r.end, engine::PairEnd::refused);
    EXPECT_EQ(r.refusal, (engine::EstimationProblem{engine::refusal::EmptyCategory{1, 3}}));
    EXPECT_FALSE(r.diagnostics);
}

TEST(PairCodes, ARefusedPairKeepsItsProportionsAndItsTableGivesTheSame)
{
    // The last category of y holds no case: refused after the proportions.
    const engine::ExaminedPair codes = engine::examinePair({2, 3, {1, 2, 1, 2}, {1, 2, 2, 1}, {}, {}});
    ASSERT_TRUE(codes.refusal);
    EXPECT_EQ(codes.data.cumx, (std::vector<double>{0.5}));
    EXPECT_EQ(codes.data.cumy, (std::vector<double>{0.5, 1.0}));
    EXPECT_TRUE(codes.data.Cx.empty());
    // x = 1: y 1, 2; x = 2: y 2, 1.
    const engine::ExaminedPair table = engine::examinePair(engine::PairTable{2, 3, 4, {1, 1, 0, 1, 1, 0}, codes.data.r});
    ASSERT_TRUE(table.refusal);
    EXPECT_EQ(table.refusal, codes.refusal);
    EXPECT_EQ(table.data.cumy, codes.data.cumy);
    // No cases: every proportion is 0 / 0, as the report lists it.
    const engine::ExaminedPair none = engine::examinePair({2, 2, {}, {}, {}, {}});
    ASSERT_EQ(none.data.cumx.size(), 1u);
    EXPECT_TRUE(std::isnan(none.data.cumx[0]));
}

TEST(PairCodes, CodesOutsideTheirRangeAreTheCallersMistake)
{
    EXPECT_THROW(engine::pairDataSet({2, 2, {1, 3}, {1, 2}, {}, {}}), std::invalid_argument);
    EXPECT_THROW(engine::pairDataSet({2, 2, {1, 0}, {1, 2}, {}, {}}), std::invalid_argument);
    EXPECT_THROW(engine::pairDataSet({2, 2, {1, 2}, {1}, {}, {}}), std::invalid_argument);
}

TEST(PairRun, AStopBeforeTheStartEndsItCancelled)
{
    std::stop_source stop;
    stop.request_stop();
    const engine::PairRecord r =
        engine::runPair(engine::PairCodes{2, 2, {1, 2, 1, 2, 2}, {1, 2, 2, 2, 1}, {}, {}}, {}, stop.get_token());
    EXPECT_EQ(r.end, engine::PairEnd::cancelled);
    EXPECT_TRUE(r.chains.empty());
}

}  // namespace
