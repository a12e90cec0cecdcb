// Each pair of the matrix against the one-pair run of a data file holding
// that pair's complete cases with the same codes: the file is read by the
// one-pair reader, the data stage and estimation run as the windows run
// them, and every figure must agree to the last bit.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "engine/data_set.h"
#include "engine/pair_run.h"
#include "support/data_stage_run.h"
#include "support/scratch_dir.h"
#include "matrix/matrix_run.h"
#include "matrix/questionnaire.h"
#include "import/pair_cases.h"
#include "diagnostics/diagnostics.h"
#include "sampler/adaptive_stage.h"
#include "sampler/main_stage.h"
#include "sampler/posterior_summary.h"
#include "engine/posterior_density.h"
#include "support/problem_text.h"

namespace {

// Compares the bytes, which is stricter than ==: 0.0 and -0.0 differ here although == calls them
// equal, and a NaN matches a NaN of the same bits although == never does.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Two figures are the same when both are missing, or both hold the same bits.
bool sameBits(const std::optional<double>& a, const std::optional<double>& b)
{
    // An empty a ends the test before either value is read, so two missing figures are equal, and
    // a missing one against 0.0 is not. The dereferenced call goes to the overload for plain
    // doubles.
    return a.has_value() == b.has_value() && (!a || sameBits(*a, *b));
}

// The one-pair program's input file: title, declared categories, names, cases.
std::string onePairFile(const import::PairCases& p, const std::string& x, const std::string& y)
{
    // Categories are declared from the pair's Kx and Ky, not from the codes that occur, so a
    // category left without cases still reaches the one-pair reader.
    std::string text = "pair of a questionnaire\r\n/ Kx Ky\r\n" + std::to_string(p.Kx) + "\t"
                       + std::to_string(p.Ky) + "\r\n/ names\r\ncase\t" + x + "\t" + y + "\r\n/ data\r\n";
    // Cases keep their order and are numbered from 1: a first case with codes 2 and 1 becomes the
    // line "1", "2", "1" with tabs between.
    for (std::int32_t i = 0; i < p.N(); ++i)
        text += std::to_string(i + 1) + "\t" + std::to_string(p.X[static_cast<std::size_t>(i)]) + "\t"
                + std::to_string(p.Y[static_cast<std::size_t>(i)]) + "\r\n";
    return text + "/ end\r\n";
}

// Works through the matrix's pairs one by one: writes the pair's complete cases to a file, runs
// the data stage on it, then either expects the same refusal or repeats tuning, main chains,
// diagnostics and density pass by hand and compares each result with the matrix's.
TEST(OnePairIdentity, EveryPairGivesTheBitsOfTheOnePairRunOfItsCompleteCases)
{
    // q1-q2 has no missing answer; q3 and q4 miss some. q4's top category is
    // answered only where q2 is missing, so q2-q4 cannot be estimated.
    import::ItemSet set = testsupport::questionnaire(80, {{-0.5, 0.5}, {-0.2, 0.7}, {0.0}, {-0.4, 0.4}},
                                                     {0.7, 0.6, 0.5, 0.6}, {0, 0, 6, 0});
    // Code 0 stands for no answer. Blanking q2 wherever q4 has code 3 leaves the pair q2-q4 no
    // complete case in q4's third category, while q4's pairs with other items can still have some.
    auto& q2 = set.items[1].codes;
    auto& q4 = set.items[3].codes;
    for (std::size_t i = 0; i < q4.size(); ++i)
        if (q4[i] == 3)
            q2[i] = 0;
    // The questionnaire counted q2's answers before the loop above removed some, so the count is
    // taken again to agree with the codes.
    set.items[1].observed = static_cast<std::int64_t>(std::count_if(q2.begin(), q2.end(), [](int c) { return c > 0; }));

    // Four items make 4 * 3 / 2 = 6 pairs, which the two counts at the end of the test add up to.
    const matrix::MatrixRun run = matrix::runMatrix(set, {3, true}, {});
    // One directory serves the whole loop: each round writes pair.txt and report.txt anew under
    // the same names.
    testsupport::ScratchDir dir;
    std::size_t compared = 0, refused = 0;
    for (const matrix::PairResult& p : run.pairs) {
        SCOPED_TRACE(set.items[p.first].name + "-" + set.items[p.second].name);
        const import::PairCases cases = import::pairCases(set.items[p.first], set.items[p.second]);
        const std::string input = dir.file("pair.txt");
        testsupport::writeBytes(input, onePairFile(cases, set.items[p.first].name, set.items[p.second].name));
        platform::ReportWriter report;
        ASSERT_EQ(testsupport::problemText(report.create(dir.file("report.txt"))), "");
        const engine::DataStageOutcome outcome = testsupport::runDataStageOn(input, report, {});
        // An outcome whose data hold no case count (N is 0) is replaced by the number of complete
        // cases, so the pair's N is checked for refused pairs as well.
        EXPECT_EQ(p.N, outcome.data.N == 0 ? cases.N() : outcome.data.N);

        // A refusal must match in kind and in wording: the matrix marks the pair as not estimable
        // and carries the very line the one-pair run gives. There are no figures to compare, so
        // the round ends here.
        if (outcome.end != engine::DataStageEnd::ready) {
            ++refused;
            EXPECT_EQ(outcome.end, engine::DataStageEnd::cannotEstimate);
            EXPECT_EQ(p.status, matrix::PairStatus::notEstimable);
            EXPECT_EQ(p.message, testsupport::refusalLine(outcome));
            continue;
        }
        ASSERT_EQ(p.status, matrix::PairStatus::estimated) << p.message.value_or("");
        // The estimation's stages as the one-pair run strings them together,
        // keeping the chains for their diagnostics.
        const engine::DataSet& d = outcome.data;
        // Tuning starts from the data stage's correlation d.r, and its start and sgm feed the main
        // stage. The stages must run in this order with the same default arguments, or the draws
        // would no longer be comparable.
        const MyMCMC::TuningResult tuning = MyMCMC::runAdaptiveStage(engine::chainData(d), d.r, {});
        MyMCMC::MainStageResult main = MyMCMC::runMainStage(engine::chainData(d), tuning.start, tuning.sgm, {}, {});
        ASSERT_FALSE(main.failure.has_value()) << main.failure->chain;
        const std::vector<double> pool = MyMCMC::poolDraws(main.chains);
        // The draws are compared before the figures: if they differ, the figures computed from
        // them would only repeat the same failure, so the test stops here.
        ASSERT_EQ(p.draws, pool);
        std::vector<diagnostics::ChainRun> runs;
        // Element 0 of rho is left out; the draws handed on are elements 1 to NSimu. The span only
        // views the chain's array, so main has to outlive runs.
        for (const auto& c : main.chains)
            runs.push_back({std::span<const double>(c->rho + 1, static_cast<std::size_t>(c->NSimu)), c->cnt_rho, c->NSimu});
        // The table is laid out row by row, cell (k, h) at k * Ky + h: with three categories each,
        // cell (1, 2) lands at index 5. The first chain's counts are used.
        std::vector<std::int32_t> counts;
        for (std::int32_t k = 0; k < d.Kx; ++k)
            for (std::int32_t h = 0; h < d.Ky; ++h)
                counts.push_back(main.chains[0]->Nkh[k][h]);
        const diagnostics::Diagnostics diag =
            diagnostics::diagnose(runs, {d.Kx, d.Ky, counts, d.Cx, d.Cy});
        EXPECT_TRUE(sameBits(p.figures.rhat, diag.rhat));
        EXPECT_TRUE(sameBits(p.figures.essBulk, diag.essBulk));
        EXPECT_TRUE(sameBits(p.figures.essTail, diag.essTail));
        EXPECT_TRUE(sameBits(p.figures.sd, diag.sd));
        // The interval is optional, and the next two lines read through it, so its absence has to
        // end the test first.
        ASSERT_TRUE(diag.hpd.has_value());
        EXPECT_TRUE(sameBits(p.figures.hpdLower, diag.hpd->lower));
        EXPECT_TRUE(sameBits(p.figures.hpdUpper, diag.hpd->upper));
        EXPECT_TRUE(sameBits(p.figures.mlEstimate, diag.fit.estimate));
        EXPECT_TRUE(sameBits(p.figures.g2, diag.fit.g2));
        EXPECT_TRUE(sameBits(p.figures.pValue, diag.fit.pValue));
        EXPECT_EQ(p.figures.df, diag.fit.df);
        // The mean, the quantiles and the mode come from this pass over the pooled draws, not from
        // the diagnostics, so they need a calculation of their own.
        const engine::DensityPass pass = engine::computeDensityPass(
            pool.data(), static_cast<std::int32_t>(pool.size()), 0.005, engine::GridEvaluation::AsWritten);
        EXPECT_TRUE(sameBits(p.figures.mean, pass.mean));
        EXPECT_TRUE(sameBits(p.figures.q025, pass.L95));
        EXPECT_TRUE(sameBits(p.figures.q25, pass.Q1));
        EXPECT_TRUE(sameBits(p.figures.q50, pass.Med));
        EXPECT_TRUE(sameBits(p.figures.q75, pass.Q3));
        EXPECT_TRUE(sameBits(p.figures.q975, pass.U95));
        EXPECT_TRUE(sameBits(p.figures.map, pass.rho_MAP));
        ++compared;
        report.close();
    }
    // Without these counts the test would also pass if the matrix returned no pairs, or refused
    // pairs that should be estimated.
    EXPECT_EQ(refused, 1u);
    EXPECT_EQ(compared, 5u);
}

// By the exact method too: every figure of a matrix's pair is the one-pair
// run's of the pair's complete cases, and a pair the data refuse is refused.
TEST(OnePairIdentity, EveryExactPairGivesTheFiguresOfTheOnePairExactRun)
{
    // The fourth item has three thresholds and so four categories. Its top one needs a latent
    // answer above 2.6, rare among 80 cases, yet it stays declared even when nobody gives it.
    const import::ItemSet set = testsupport::questionnaire(80, {{-0.5, 0.5}, {-0.2, 0.7}, {0.0}, {-0.4, 0.4, 2.6}},
                                                           {0.7, 0.6, 0.5, 0.6}, {0, 0, 6, 0});
    // The method is set twice, here for the matrix and below in the options of the one-pair run;
    // both must say exact for the figures to be comparable.
    matrix::MatrixSettings settings{2, false};
    settings.method = engine::Method::exact;
    const matrix::MatrixRun run = matrix::runMatrix(set, settings, {});
    engine::PairRunOptions options;
    options.method = engine::Method::exact;
    std::size_t estimated = 0, refused = 0;
    for (const matrix::PairResult& p : run.pairs) {
        SCOPED_TRACE(set.items[p.first].name + "-" + set.items[p.second].name);
        const import::PairCases cases = import::pairCases(set.items[p.first], set.items[p.second]);
        // The coded cases go straight into the run, without a file or a reader in between.
        const engine::PairRecord one = engine::runPair({cases.Kx, cases.Ky, cases.X, cases.Y, "x", "y"}, options);
        if (one.end != engine::PairEnd::completed) {
            EXPECT_EQ(p.status, matrix::PairStatus::notEstimable);
            ++refused;
            continue;
        }
        ASSERT_EQ(p.status, matrix::PairStatus::estimated) << p.message.value_or("");
        ++estimated;
        // Read only after the check for a completed run above; the reference points into one,
        // which lives until the round ends.
        const diagnostics::Diagnostics& d = *one.diagnostics;
        // Both sides become optionals, so a figure missing on one side alone counts as a
        // difference. A failure names the position in this list, counted from 0: figure 9 is the
        // mode, figure 14 the standard error of the maximum likelihood estimate.
        const std::pair<std::optional<double>, std::optional<double>> figures[] = {
            {p.figures.mean, one.posterior.mean},       {p.figures.sd, d.sd},
            {p.figures.q025, one.posterior.lower95},    {p.figures.q25, one.posterior.Q1},
            {p.figures.q50, one.posterior.Med},         {p.figures.q75, one.posterior.Q3},
            {p.figures.q975, one.posterior.upper95},    {p.figures.hpdLower, d.hpd->lower},
            {p.figures.hpdUpper, d.hpd->upper},         {p.figures.map, one.exactMode},
            {p.figures.rhat, d.rhat},                   {p.figures.essBulk, d.essBulk},
            {p.figures.essTail, d.essTail},             {p.figures.mlEstimate, d.fit.estimate},
            {p.figures.mlSe, d.fit.se},                 {p.figures.g2, d.fit.g2},
            {p.figures.df, d.fit.df},                   {p.figures.pValue, d.fit.pValue}};
        for (std::size_t k = 0; k < std::size(figures); ++k)
            EXPECT_TRUE(sameBits(figures[k].first, figures[k].second)) << "figure " << k;
        // The loop indexes both lists, so their lengths must agree first. Only the kinds of the
        // warnings are compared, in order.
        ASSERT_EQ(p.warnings.size(), d.warnings.size());
        for (std::size_t k = 0; k < d.warnings.size(); ++k)
            EXPECT_EQ(p.warnings[k].kind, d.warnings[k].kind);
    }
    // q4's rare top category is empty among some pairs' complete cases.
    EXPECT_EQ(estimated, 3u);
    // Three of the six pairs contain q4, and three do not.
    EXPECT_EQ(refused, 3u);
}

}  // namespace
