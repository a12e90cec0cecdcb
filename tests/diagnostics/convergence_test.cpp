// R-hat, ESS, Monte Carlo errors, standard deviation and HPD interval against
// R's posterior 1.4 and coda 0.19 on the same draws (fixtures/make_fixtures.R):
// the program's own chains on two example files and synthetic sets that
// reach the method's branches (slow mixing, a shifted chain, antithetic
// chains capped by the ESS bound, an odd length, ties, chains that never
// moved).
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "diagnostics/diagnostics.h"
#include "diagnostics/draw_columns.h"
#include "diagnostics/hpd_interval.h"
#include "diagnostics/monte_carlo_error.h"
#include "diagnostics/rhat.h"
#include "fixture_files.h"

namespace {

using diagnostics::Columns;

const char* const kSets[] = {"taste",      "satisfaction", "ar1_mixing", "ar1_slow",   "ar1_shifted", "antithetic",
                             "odd_length", "ties",         "stuck_one",  "all_equal",  "stuck_apart"};

void expectAgrees(const std::optional<double>& got, const std::optional<double>& want, const std::string& what)
{
    ASSERT_EQ(got.has_value(), want.has_value()) << what << (want ? " should be defined" : " should be undefined");
    if (!want)
        return;
    EXPECT_NEAR(*got, *want, 1e-6 * std::fabs(*want)) << what << ": expected " << *want << ", got " << *got
                                                      << ", difference " << *got - *want;
}

TEST(Convergence, AgreesWithPosteriorAndCoda)
{
    const fixtures::Expected expected = fixtures::expected("convergence_expected.txt");
    for (const std::string name : kSets) {
        SCOPED_TRACE(name);
        const fixtures::Draws d = fixtures::draws(name);
        std::vector<std::span<const double>> spans(d.chains.begin(), d.chains.end());
        const Columns x = diagnostics::columnsOf(spans);
        const auto& want = expected.at(name);

        std::optional<double> wantRhat = want.at("rhat");
        // Chains that each never moved but sit apart: posterior's within-chain
        // variance comes out as rounding noise and its R-hat as 3e15; the
        // figure is undefined, and is reported so.
        if (name == std::string("stuck_apart")) {
            ASSERT_TRUE(wantRhat && *wantRhat > 1e10);
            wantRhat.reset();
        }
        expectAgrees(diagnostics::rankNormalisedRhat(x), wantRhat, "rhat");
        expectAgrees(diagnostics::bulkEss(x), want.at("ess_bulk"), "ess_bulk");
        expectAgrees(diagnostics::tailEss(x), want.at("ess_tail"), "ess_tail");
        expectAgrees(diagnostics::meanMcse(x), want.at("mcse_mean"), "mcse_mean");
        expectAgrees(diagnostics::quantileMcse(x, 0.025), want.at("mcse_q2.5"), "mcse_q2.5");
        expectAgrees(diagnostics::quantileMcse(x, 0.975), want.at("mcse_q97.5"), "mcse_q97.5");
        for (const auto& [p, key] : {std::pair{0.25, "mcse_q25"}, {0.5, "mcse_q50"}, {0.75, "mcse_q75"}})
            expectAgrees(diagnostics::quantileMcse(x, p), want.at(key), key);
        expectAgrees(diagnostics::sdMcse(x), want.at("mcse_sd"), "mcse_sd");

        const std::vector<double> all = diagnostics::pooled(x);
        expectAgrees(std::sqrt(diagnostics::varianceOf(all)), want.at("sd"), "sd");
        const auto hpd = diagnostics::hpdInterval(all);
        ASSERT_TRUE(hpd);
        // Draws themselves: equal bits, not merely close.
        EXPECT_EQ(hpd->lower, *want.at("hpd_lower"));
        EXPECT_EQ(hpd->upper, *want.at("hpd_upper"));
    }
}

// The two halves of each chain are the columns of the split figure; an odd
// middle draw belongs to neither (posterior's .split_chains).
TEST(Convergence, SplitChainsDropTheMiddleOfAnOddLength)
{
    const Columns x = {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}};
    const Columns want = {{1, 2}, {6, 7}, {4, 5}, {9, 10}};
    EXPECT_EQ(diagnostics::splitChains(x), want);
    const Columns even = {{1, 2, 3, 4}};
    EXPECT_EQ(diagnostics::splitChains(even), (Columns{{1, 2}, {3, 4}}));
}

// coda picks the first of equally narrow intervals, and its width counts
// round(0.95 n) steps: with 20 draws, 19 steps, so the interval holds all but one.
TEST(HpdInterval, FirstNarrowestIntervalOfRoundedWidth)
{
    std::vector<double> draws;
    for (int i = 0; i < 20; ++i)
        draws.push_back(i);  // evenly spaced: every interval of 19 steps is as wide
    const auto hpd = diagnostics::hpdInterval(draws);
    ASSERT_TRUE(hpd);
    EXPECT_EQ(hpd->lower, 0.0);
    EXPECT_EQ(hpd->upper, 19.0);

    // A long upper tail moves the interval down and the spread decides.
    const std::vector<double> skewed = {0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 5.0};
    const auto h = diagnostics::hpdInterval(skewed, 0.8);  // 8 steps
    ASSERT_TRUE(h);
    EXPECT_EQ(h->lower, 0.0);
    EXPECT_EQ(h->upper, 0.8);
    EXPECT_FALSE(diagnostics::hpdInterval(std::vector<double>{1.0}));
}

}  // namespace
