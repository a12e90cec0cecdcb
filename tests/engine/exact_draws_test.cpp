/*
 * Checks the independent draws taken from a pair's exact posterior, and the record an exact run
 * fills, against figures worked out separately in long double. Two small tables with their
 * reference figures are built once and shared read-only. The draws are tested first for their
 * distribution, then for the random stream behind each chain. After that a whole run through
 * runPair is compared with the reference, with itself on more threads and with a run that keeps no
 * draws. Faulty data must end just as they do with the chains.
 */
#include "engine/exact_draws.h"

#include <gtest/gtest.h>

#include <tbb/task_arena.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/pair_run.h"
#include "exact_reference.h"
#include "random/rnp2to191.h"

namespace {

using namespace exactref;

// The pair of the checks with its reference figures, made once: the
// long-double quadrature is slow.
struct Checked {
    const char* name;
    engine::DataSet data;
    Figures want;
};

// Built on the first call and kept to the end of the program, so references into it stay valid. It
// is const: a test that needs faulty data changes a copy.
const std::vector<Checked>& checkedPairs()
{
    static const std::vector<Checked> pairs = [] {
        std::vector<Checked> out;
        // The binding copies each pair out of the initializer list, whose elements are const; that
        // copy is what can be moved from below.
        for (auto [name, data] : {std::pair{"a 3 x 3 table of 100", tableOf({{20, 8, 2}, {9, 25, 9}, {3, 7, 17}})},
                                  std::pair{"piled against -1", tableOf({{0, 0, 14}, {0, 9, 1}, {12, 0, 0}})}}) {
            // The figures have to be computed before the data set is moved into the vector, as the
            // move may leave it empty.
            Figures want = referenceFigures(data);
            out.push_back({name, std::move(data), std::move(want)});
        }
        return out;
    }();
    return pairs;
}

// Lays the chains end to end. The shares and the mean taken from the result do not depend on that
// order.
std::vector<double> pooled(const std::vector<std::vector<double>>& chains)
{
    std::vector<double> all;
    for (const auto& c : chains)
        all.insert(all.end(), c.begin(), c.end());
    return all;
}

// The draws are independent draws of the posterior: the share of them below
// each reference quantile is within four binomial standard errors of its
// probability, and their mean within four standard errors of the mean.
TEST(ExactDraws, FollowTheQuadratureOfTheFormula)
{
    for (const Checked& c : checkedPairs()) {
        SCOPED_TRACE(c.name);
        // The fixed seed makes the outcome repeatable: the bounds below are statistical, and a
        // fresh seed each time would now and then exceed them.
        const std::vector<double> draws = pooled(engine::exactDraws(engine::computeExactPosterior(c.data), 7));
        ASSERT_EQ(draws.size(), 12000u);
        const double n = static_cast<double>(draws.size());
        for (auto [p, q] : {std::pair{0.025L, c.want.q025}, {0.25L, c.want.q25}, {0.5L, c.want.q50},
                            {0.75L, c.want.q75}, {0.975L, c.want.q975}}) {
            const double below = static_cast<double>(
                std::count_if(draws.begin(), draws.end(), [q](double x) { return x < static_cast<double>(q); }));
            const double share = static_cast<double>(p);
            // With 12000 draws the bound is about 0.018 at p = 0.5 and about 0.0057 at p = 0.025.
            EXPECT_NEAR(below / n, share, 4.0 * std::sqrt(share * (1.0 - share) / n)) << "at p = " << share;
        }
        long double sum = 0.0L;
        for (double x : draws)
            sum += x;
        EXPECT_NEAR(static_cast<double>(sum / n), static_cast<double>(c.want.mean),
                    4.0 * static_cast<double>(c.want.sd) / std::sqrt(n));
        // The ends are excluded strictly, which matters most for the table piled against -1, where
        // rounding could put a draw on the end itself.
        EXPECT_TRUE(std::all_of(draws.begin(), draws.end(), [](double x) { return x > -1.0 && x < 1.0; }));
    }
}

// Chain c turns the uniforms of main chain c's stream into quantiles, so the
// posterior probability below each draw gives back its uniform; another seed
// gives other draws.
TEST(ExactDraws, TakeTheMainChainsStreams)
{
    const engine::ExactPosterior post = engine::computeExactPosterior(checkedPairs()[0].data);
    // Without a seed the expected stream is the default-constructed one, so both ways of starting
    // are covered.
    for (std::optional<std::uint32_t> seed : {std::optional<std::uint32_t>{}, std::optional<std::uint32_t>{12345u}}) {
        const std::vector<std::vector<double>> chains = engine::exactDraws(post, seed);
        ASSERT_EQ(chains.size(), 4u);
        for (std::size_t c = 0; c < chains.size(); ++c) {
            ASSERT_EQ(chains[c].size(), 3000u);
            rnp2to191::RNP2to191 stream = seed ? rnp2to191::RNP2to191(*seed) : rnp2to191::RNP2to191();
            // Chain c is c + 1 jumps from the start: chain 0 makes one and chain 3 makes four, so
            // no chain uses the stream's unjumped beginning.
            for (std::size_t j = 0; j <= c; ++j)
                stream.Jump2toj(100);
            // One uniform goes to each draw, in order. A single extra number taken anywhere would
            // shift the pairs after it and break the match.
            for (std::size_t i = 0; i < 50; ++i)
                EXPECT_NEAR(post.distribution(chains[c][i]), stream.uni(), 1e-9) << "chain " << c << " draw " << i;
        }
    }
    EXPECT_NE(engine::exactDraws(post, 1), engine::exactDraws(post, 2));
}

// The record of an exact run: the exact figures (against the reference), the
// mode as MAP and ML estimate, no chain diagnostics, and draws with the same
// bits whatever the number of threads.
TEST(ExactDraws, FillTheRecordOfAnExactRun)
{
    const Checked& c = checkedPairs()[0];
    const engine::PairRunOptions options{.method = engine::Method::exact, .keepDraws = true, .settings = {.seed = 99}};
    // The arena caps the threads of the TBB work started inside execute, so the same run can be
    // made with one thread and with four.
    const auto runWith = [&](int threads) {
        tbb::task_arena arena(threads);
        engine::PairRecord r;
        arena.execute([&] { r = engine::runPair(c.data, options); });
        return r;
    };
    const engine::PairRecord r = runWith(1);
    ASSERT_EQ(r.end, engine::PairEnd::completed);
    EXPECT_EQ(r.method, engine::Method::exact);
    // The figures come from the posterior and not from the draws, so they carry no sampling error
    // and the bound can be this tight.
    const double tol = 1e-8;
    EXPECT_NEAR(r.posterior.mean, static_cast<double>(c.want.mean), tol);
    EXPECT_NEAR(r.posterior.Q1, static_cast<double>(c.want.q25), tol);
    EXPECT_NEAR(r.posterior.Med, static_cast<double>(c.want.q50), tol);
    EXPECT_NEAR(r.posterior.Q3, static_cast<double>(c.want.q75), tol);
    EXPECT_NEAR(r.posterior.lower95, static_cast<double>(c.want.q025), tol);
    EXPECT_NEAR(r.posterior.upper95, static_cast<double>(c.want.q975), tol);
    ASSERT_TRUE(r.exactMode && r.diagnostics);
    EXPECT_NEAR(*r.exactMode, static_cast<double>(c.want.mode), tol);
    EXPECT_NEAR(r.diagnostics->fit.estimate, static_cast<double>(c.want.mode), tol);
    EXPECT_TRUE(r.diagnostics->fit.se.has_value());
    // A missing sd becomes 0 and fails the comparison, instead of an empty optional being read.
    EXPECT_NEAR(r.diagnostics->sd.value_or(0.0), static_cast<double>(c.want.sd), tol);
    ASSERT_TRUE(r.diagnostics->hpd);
    EXPECT_NEAR(r.diagnostics->hpd->lower, static_cast<double>(c.want.hpdLower), tol);
    EXPECT_NEAR(r.diagnostics->hpd->upper, static_cast<double>(c.want.hpdUpper), tol);
    // These figures judge how well chains mix and agree; here they must be absent, not filled with
    // ideal values.
    EXPECT_FALSE(r.diagnostics->rhat || r.diagnostics->essBulk || r.diagnostics->essTail || r.diagnostics->mcseMean);
    EXPECT_TRUE(r.tuning.empty() && r.passes.empty() && r.diagnostics->chains.empty());
    EXPECT_EQ(r.posterior.draws, 12000);
    ASSERT_EQ(r.chains.size(), 4u);
    const engine::PairRecord wide = runWith(4);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(r.chains[k].iterations, 3000);
        EXPECT_EQ(r.chains[k].states, wide.chains[k].states) << "chain " << k;
    }

    // keepDraws is left at its default: no chains are stored and the count is 0, yet the mean is
    // exactly the same, which shows that it does not rest on the draws.
    const engine::PairRecord lean = engine::runPair(c.data, {.method = engine::Method::exact, .settings = {}});
    EXPECT_TRUE(lean.chains.empty());
    EXPECT_EQ(lean.posterior.draws, 0);
    EXPECT_EQ(lean.posterior.mean, r.posterior.mean);
}

// Data the chains refuse or fail on get the same sentence by the exact method.
TEST(ExactDraws, BadDataEndAsOnTheChainsPath)
{
    // Three categories need two thresholds; this copy has one left.
    engine::DataSet fewThresholds = checkedPairs()[0].data;
    fewThresholds.Cx.pop_back();
    engine::DataSet codeOutside = checkedPairs()[0].data;
    // Code 4 lies outside the three declared categories.
    codeOutside.X[3] = 4;
    for (const engine::DataSet& d : {fewThresholds, codeOutside}) {
        const engine::PairRecord chains = engine::runPair(d, {});
        const engine::PairRecord exact = engine::runPair(d, {.method = engine::Method::exact, .settings = {}});
        EXPECT_EQ(exact.end, engine::PairEnd::failed);
        EXPECT_EQ(exact.end, chains.end);
        EXPECT_EQ(exact.refusal, chains.refusal);
    }
    // The first variable has code 1 throughout although two categories are declared. This pair
    // ends as refused, while the two data sets above end as failed.
    const engine::PairCodes constant{2, 2, {1, 1, 1}, {1, 2, 1}, "x", "y"};
    const engine::PairRecord chains = engine::runPair(constant);
    const engine::PairRecord exact = engine::runPair(constant, {.method = engine::Method::exact, .settings = {}});
    EXPECT_EQ(exact.end, engine::PairEnd::refused);
    EXPECT_EQ(exact.refusal, chains.refusal);
}

}  // namespace
