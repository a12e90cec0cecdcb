// The whole set of figures from plain inputs and the warnings they call for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "diagnostics/diagnostics.h"
#include "fixture_files.h"

namespace {

using diagnostics::ChainRun;
using diagnostics::Diagnostics;
using diagnostics::WarningKind;

// Puts together what one diagnosis needs from two fixtures: the draws, which the convergence
// figures rest on, and the table, which the model test rests on. The two need not belong together,
// so a test can hold one fixed and vary the other. The constructor builds one ChainRun per chain,
// and diagnose() hands these over with the table.
struct RunInputs {
    fixtures::Draws draws;
    fixtures::Table table;
    std::vector<ChainRun> chains;

    RunInputs(const std::string& drawsName, const std::string& tableName, std::vector<std::int32_t> accepted)
        : draws(fixtures::draws(drawsName)), table(fixtures::table(tableName))
    {
        // An empty accepted list means the counts stored with the draws; any other list must have
        // an entry for each chain, as it is indexed without a check. The number of iterations is
        // taken from the number of draws.
        for (std::size_t i = 0; i < draws.chains.size(); ++i)
            chains.push_back({draws.chains[i], accepted.empty() ? draws.accepted[i] : accepted[i],
                              static_cast<std::int32_t>(draws.chains[i].size())});
    }
    Diagnostics diagnose() const
    {
        return diagnostics::diagnose(chains, {table.Kx, table.Ky, table.counts, table.Cx, table.Cy});
    }
};

// Keeps the order and the repeats, so a kind raised for four chains appears four times.
std::vector<WarningKind> kinds(const Diagnostics& d)
{
    std::vector<WarningKind> k;
    for (const auto& w : d.warnings)
        k.push_back(w.kind);
    return k;
}

TEST(Diagnose, ProgramChainsOnTheTasteExample)
{
    const RunInputs run("taste", "taste", {});
    const Diagnostics d = run.diagnose();
    // The plain auto copies the entry out of the temporary that expected() returns; a reference
    // here would be left dangling.
    const auto expected = fixtures::expected("convergence_expected.txt").at("taste");
    ASSERT_TRUE(d.rhat && d.essBulk && d.sd && d.hpd);
    EXPECT_NEAR(*d.rhat, *expected.at("rhat"), 1e-6 * *expected.at("rhat"));
    EXPECT_NEAR(*d.sd, *expected.at("sd"), 1e-9);
    ASSERT_EQ(d.chains.size(), 4u);
    // The reference means are summed in long double, which where it is wider than double keeps the
    // rounding of 3000 additions well below the tolerance of 1e-14.
    long double total = 0.0L;
    for (std::size_t i = 0; i < 4; ++i) {
        long double sum = 0.0L;
        for (const double v : run.draws.chains[i])
            sum += v;
        total += sum;
        EXPECT_NEAR(d.chains[i].mean, static_cast<double>(sum / 3000.0L), 1e-14);
        ASSERT_TRUE(d.chains[i].acceptance);
        EXPECT_DOUBLE_EQ(*d.chains[i].acceptance, run.draws.accepted[i] / 3000.0);
    }
    EXPECT_NEAR(d.mean, static_cast<double>(total / 12000.0L), 1e-14);
    // The posterior mode under the flat prior lies near the posterior mean
    // of 12000 draws of a near-normal posterior: within a few MC errors and
    // a small skew.
    EXPECT_NEAR(d.fit.estimate, d.mean, 0.01);
    EXPECT_TRUE(d.warnings.empty()) << d.warnings.size() << " warnings on a healthy run";
}

TEST(Diagnose, WarningsFollowTheFigures)
{
    struct Row {
        const char* name;
        const char* draws;
        std::vector<std::int32_t> accepted;  // of the chains' lengths
        std::vector<WarningKind> want;
    };
    // Acceptance is judged chain by chain: one chain with 0 accepted gives one warning, four such
    // chains give four. When all draws are equal, ConvergenceUndefined takes the place of the
    // R-hat and ESS warnings, as there are no figures to compare with a limit.
    const std::vector<Row> rows = {
        {"slow mixing", "ar1_slow", {200, 200, 200, 200}, {WarningKind::BulkEssLow, WarningKind::TailEssLow, WarningKind::RhatHigh}},
        {"a chain that never moved", "stuck_one", {120, 130, 125, 0}, {WarningKind::RhatHigh, WarningKind::AcceptanceOutOfRange}},
        {"all draws equal", "all_equal", {0, 0, 0, 0},
         {WarningKind::ConvergenceUndefined, WarningKind::AcceptanceOutOfRange, WarningKind::AcceptanceOutOfRange,
          WarningKind::AcceptanceOutOfRange, WarningKind::AcceptanceOutOfRange}},
        {"too many accepted", "ar1_mixing", {490, 200, 210, 205}, {WarningKind::AcceptanceOutOfRange}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The taste table raises no warning of its own, as the healthy run above shows, so what is
        // found here comes from the chains.
        const RunInputs run(row.draws, "taste", row.accepted);
        const Diagnostics d = run.diagnose();
        std::vector<WarningKind> got = kinds(d);
        std::vector<WarningKind> want = row.want;
        // Sorting leaves the order of the warnings out of this test, but their number still
        // counts.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
}

// Healthy chains on tables of every sparseness: the G2 test is doubted
// exactly where R's expected counts break Cochran's rule (more than 20% of
// the cells below 5, or any below 1), and never without a test (2 x 2).
TEST(Diagnose, SparseTablesWarnThatTheModelTestIsNotReliable)
{
    const fixtures::Expected counts = fixtures::expected("expected_counts.txt");
    for (const std::string name :
         {"taste", "satisfaction", "large", "two_by_two", "zero_cells", "strong_negative", "sparse"}) {
        SCOPED_TRACE(name);
        // The same well-mixed chains go with each table, so only the table can decide whether the
        // warning appears.
        const RunInputs run("ar1_mixing", name, {200, 200, 210, 205});
        const Diagnostics d = run.diagnose();
        const auto& want = counts.at(name);
        const double share = *want.at("below_5") / *want.at("cells");
        const bool doubted = name != "two_by_two" && (share > 0.2 || *want.at("below_1") > 0.0);
        const auto w = std::find_if(d.warnings.begin(), d.warnings.end(),
                                    [](const auto& x) { return x.kind == WarningKind::ExpectedCountsLow; });
        // Stops the test on a mismatch, so w is not dereferenced below when no warning was found.
        ASSERT_EQ(w != d.warnings.end(), doubted);
        if (doubted) {
            EXPECT_EQ(w->value, share);
            EXPECT_EQ(w->limit, 0.2);
            ASSERT_TRUE(w->smallest.has_value());
            // The relative part of the tolerance shrinks with the expected count; the added 1e-20
            // keeps it from vanishing when that count is practically zero.
            EXPECT_NEAR(*w->smallest, *want.at("smallest_expected"), 1e-5 * *want.at("smallest_expected") + 1e-20);
        }
    }
    // The 6 x 6 table of 40 cases: every cell expects fewer than 5.
    const Diagnostics sparse = RunInputs("ar1_mixing", "sparse", {200, 200, 210, 205}).diagnose();
    EXPECT_EQ(kinds(sparse), std::vector<WarningKind>{WarningKind::ExpectedCountsLow});
    EXPECT_EQ(sparse.warnings[0].value, 1.0);
}

// The rule's edges: 20% of the cells below 5 is still acceptable, one more
// cell or one count below 1 is not; without degrees of freedom nothing.
TEST(Diagnose, ExpectedCountRuleEdges)
{
    struct Row {
        std::int32_t below5;
        double smallest;
        bool test;
        bool warns;
    };
    // Of 25 cells, 5 are exactly 20% and pass, while 6 are 24% and warn. A smallest count of 1.0
    // passes and 0.999 warns even with no cell counted below 5. The last row breaks both parts of
    // the rule but has no test to doubt.
    for (const Row row : {Row{5, 1.0, true, false}, Row{6, 1.0, true, true}, Row{0, 0.999, true, true},
                          Row{25, 0.01, false, false}}) {
        Diagnostics d;
        // Healthy convergence figures, and no chains, so that a warning can only come from the
        // table; left unset, the figures would count as undefined.
        d.rhat = 1.0;
        d.essBulk = 1000;
        d.essTail = 1000;
        d.fit.cells = 25;
        d.fit.smallExpectedCells = row.below5;
        d.fit.smallestExpected = row.smallest;
        // The presence of a p-value is what marks that there is a model test.
        if (row.test)
            d.fit.pValue = 0.5;
        const auto w = diagnostics::warningsFor(d);
        EXPECT_EQ(w.size(), row.warns ? 1u : 0u) << row.below5 << " cells below 5, smallest " << row.smallest;
        if (row.warns) {
            EXPECT_EQ(w[0].kind, WarningKind::ExpectedCountsLow);
            EXPECT_EQ(w[0].value, row.below5 / 25.0);
            EXPECT_EQ(w[0].smallest, row.smallest);
        }
    }
}

// All draws are 0.3, so there is no variance to compare within or between chains, and R-hat, the
// effective sizes and the errors built on them have no value. The spread and the interval are
// still defined: a standard deviation of 0 and an interval shrunk to one point.
TEST(Diagnose, ChainsThatNeverMovedLeaveTheFiguresUndefined)
{
    const RunInputs run("all_equal", "taste", {0, 0, 0, 0});
    const Diagnostics d = run.diagnose();
    EXPECT_FALSE(d.rhat);
    EXPECT_FALSE(d.essBulk);
    EXPECT_FALSE(d.essTail);
    EXPECT_FALSE(d.mcseMean);
    EXPECT_FALSE(d.mcseQ025);
    EXPECT_FALSE(d.mcseQ975);
    ASSERT_TRUE(d.sd);
    EXPECT_EQ(*d.sd, 0.0);
    // An exact comparison: averaging equal draws must give back the same double, without rounding
    // drift.
    EXPECT_EQ(d.mean, 0.3);
    ASSERT_TRUE(d.hpd);
    EXPECT_EQ(d.hpd->lower, 0.3);
    EXPECT_EQ(d.hpd->upper, 0.3);
    for (const auto& w : d.warnings)
        if (w.kind == WarningKind::AcceptanceOutOfRange) {
            EXPECT_EQ(w.value, 0.0);
            EXPECT_EQ(w.limit, diagnostics::kAcceptanceLow);
        }
}

TEST(Diagnose, WarningLimitsAreInclusiveWhereTheGuideSaysSo)
{
    Diagnostics d;
    d.rhat = 1.01;     // at the limit: warns
    d.essBulk = 400;   // at the minimum: does not
    d.essTail = 399.9;
    // The first two rates lie exactly on the limits and pass; 0.1499 and 0.6001 lie just outside
    // and warn. A chain without a rate is passed over.
    d.chains = {{0.15, 0.0}, {0.6, 0.0}, {0.1499, 0.0}, {0.6001, 0.0}, {std::nullopt, 0.0}};
    const auto w = diagnostics::warningsFor(d);
    // The R-hat warning, the tail ESS warning and two for acceptance, in that order. Chains are
    // numbered from 1, so the third and fourth entries are reported as 3 and 4.
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[0].kind, WarningKind::RhatHigh);
    EXPECT_EQ(w[1].kind, WarningKind::TailEssLow);
    EXPECT_EQ(w[2].kind, WarningKind::AcceptanceOutOfRange);
    EXPECT_EQ(w[2].chain, 3);
    EXPECT_EQ(w[3].chain, 4);
    EXPECT_EQ(w[3].limit, diagnostics::kAcceptanceHigh);
}

TEST(Diagnose, RefusesChainsOfDifferentLengths)
{
    const std::vector<double> a = {0.1, 0.2, 0.3};
    const std::vector<double> b = {0.1, 0.2};
    // Each chain's iteration count agrees with its own draws, so the unequal lengths, 3 and 2, are
    // the only thing to refuse. An empty list of chains is refused in the same way.
    const std::vector<ChainRun> chains = {{a, 1, 3}, {b, 1, 2}};
    const fixtures::Table t = fixtures::table("two_by_two");
    EXPECT_THROW(diagnostics::diagnose(chains, {t.Kx, t.Ky, t.counts, t.Cx, t.Cy}), std::invalid_argument);
    EXPECT_THROW(diagnostics::diagnose({}, {t.Kx, t.Ky, t.counts, t.Cx, t.Cy}), std::invalid_argument);
}

}  // namespace
