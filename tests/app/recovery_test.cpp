// Recovery of the posterior: on the example files, the pooled mean of the
// main chains lies within a few Monte Carlo standard errors of the exact
// posterior mean under the flat prior. The exact mean is computed here by
// quadrature over rho of the likelihood built from the independent long
// double rectangles, so a fault anywhere between the data stage and the
// pooled draws (thresholds, likelihood, proposal, acceptance, tuning start)
// that moves the posterior shows up, whatever the draws' own bits are.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/data_stage_run.h"
#include "support/scratch_dir.h"
#include "numerics/bivariate_reference.h"
#include "platform/number_text.h"
#include "platform/report_writer.h"
#include "sampler/adaptive_stage.h"
#include "sampler/main_stage.h"
#include "support/problem_text.h"

namespace {

using numerics_reference::inf;

struct Table {
    std::vector<long double> cx;  // -inf, thresholds..., +inf
    std::vector<long double> cy;
    std::vector<std::vector<long double>> counts;
};

Table tableOf(const engine::DataSet& d)
{
    Table t;
    t.cx.push_back(-inf);
    for (double c : d.Cx)
        t.cx.push_back(c);
    t.cx.push_back(inf);
    t.cy.push_back(-inf);
    for (double c : d.Cy)
        t.cy.push_back(c);
    t.cy.push_back(inf);
    t.counts.assign(static_cast<std::size_t>(d.Kx), std::vector<long double>(static_cast<std::size_t>(d.Ky), 0.0L));
    for (std::int32_t i = 0; i < d.N; ++i)
        t.counts[static_cast<std::size_t>(d.X[static_cast<std::size_t>(i)] - 1)]
                [static_cast<std::size_t>(d.Y[static_cast<std::size_t>(i)] - 1)] += 1.0L;
    return t;
}

long double logLikelihood(const Table& t, long double rho)
{
    long double sum = 0.0L;
    for (std::size_t k = 0; k + 1 < t.cx.size(); ++k)
        for (std::size_t h = 0; h + 1 < t.cy.size(); ++h) {
            const long double n = t.counts[k][h];
            if (n > 0.0L)
                sum += n * std::log(numerics_reference::rectangle(rho, t.cx[k], t.cx[k + 1],
                                                                  t.cy[h], t.cy[h + 1]));
        }
    return sum;
}

// Posterior mean under the flat prior on (-1, 1): the mode by golden-section
// search, its curvature for the scale, then a composite 10-point rule over
// the mode +- 10 standard deviations (clipped to (-1, 1)), where the rest of
// the mass is below 1e-20.
long double exactPosteriorMean(const Table& t)
{
    long double lo = -0.999L;
    long double hi = 0.999L;
    const long double g = (std::sqrt(5.0L) - 1.0L) / 2.0L;
    long double a = hi - g * (hi - lo);
    long double b = lo + g * (hi - lo);
    long double la = logLikelihood(t, a);
    long double lb = logLikelihood(t, b);
    while (hi - lo > 1e-6L) {
        if (la > lb) {
            hi = b, b = a, lb = la;
            a = hi - g * (hi - lo);
            la = logLikelihood(t, a);
        } else {
            lo = a, a = b, la = lb;
            b = lo + g * (hi - lo);
            lb = logLikelihood(t, b);
        }
    }
    const long double mode = (lo + hi) / 2.0L;
    const long double h = 1e-3L;
    const long double lm = logLikelihood(t, mode);
    const long double curvature =
        (logLikelihood(t, mode + h) - 2.0L * lm + logLikelihood(t, mode - h)) / (h * h);
    const long double sd = 1.0L / std::sqrt(-curvature);
    const long double from = std::fmax(mode - 10.0L * sd, -1.0L + 1e-9L);
    const long double to = std::fmin(mode + 10.0L * sd, 1.0L - 1e-9L);

    static const numerics_reference::Rule10 rule;
    const int panels = 16;
    const long double width = (to - from) / panels;
    long double mass = 0.0L;
    long double moment = 0.0L;
    for (int p = 0; p < panels; ++p) {
        const long double centre = from + (p + 0.5L) * width;
        for (int i = 0; i < 10; ++i) {
            const long double rho = centre + rule.x[i] * width / 2.0L;
            const long double weight = rule.w[i] * std::exp(logLikelihood(t, rho) - lm);
            mass += weight;
            moment += weight * rho;
        }
    }
    return moment / mass;
}

// Monte Carlo standard error of the pooled mean from batch means of each
// chain (20 batches of 150 states): an estimator of its own, independent of
// the program's diagnostics.
double batchMeansError(const std::vector<std::unique_ptr<MyMCMC::MCMCPolyChoric>>& chains)
{
    const int batches = 20;
    double variance = 0.0;
    for (const auto& chain : chains) {
        const int length = chain->NSimu / batches;
        std::vector<double> means(batches, 0.0);
        for (int b = 0; b < batches; ++b) {
            for (int k = 0; k < length; ++k)
                means[static_cast<std::size_t>(b)] += chain->rho[1 + b * length + k];
            means[static_cast<std::size_t>(b)] /= length;
        }
        double mean = 0.0;
        for (double m : means)
            mean += m / batches;
        double spread = 0.0;
        for (double m : means)
            spread += (m - mean) * (m - mean) / (batches - 1);
        variance += spread / batches;
    }
    const double n = static_cast<double>(chains.size());
    return std::sqrt(variance) / n;
}

class Recovery : public testing::TestWithParam<const char*> {};

TEST_P(Recovery, PooledMeanLiesWithinFourMonteCarloErrorsOfTheExactPosteriorMean)
{
    platform::setUserSymbols(platform::RegionalSymbols{});
    testsupport::ScratchDir dir;
    platform::ReportWriter report;
    ASSERT_EQ(testsupport::problemText(report.create(dir.file("report.txt"))), "");
    const std::string input = std::string(POLYCHORIC_EXAMPLES_DIR) + "/" + GetParam();
    const engine::DataStageOutcome outcome = testsupport::runDataStageOn(input, report);
    ASSERT_EQ(outcome.end, engine::DataStageEnd::ready);
    ASSERT_EQ(testsupport::problemText(report.close()), "");
    const engine::DataSet& data = outcome.data;

    const MyMCMC::ChainData chainData = engine::chainData(data);
    const MyMCMC::TuningResult tuning = MyMCMC::runAdaptiveStage(chainData, data.r, {});
    const MyMCMC::MainStageResult main =
        MyMCMC::runMainStage(chainData, tuning.start, tuning.sgm, {}, {});
    ASSERT_FALSE(main.failure.has_value()) << main.failure->chain;

    double sum = 0.0;
    int n = 0;
    for (const auto& chain : main.chains)
        for (int k = 1; k <= chain->NSimu; ++k, ++n)
            sum += chain->rho[k];
    const double pooledMean = sum / n;
    const double mcse = batchMeansError(main.chains);
    const double exact = static_cast<double>(exactPosteriorMean(tableOf(data)));

    EXPECT_GT(mcse, 0.0);
    EXPECT_LT(mcse, 0.01) << "the chains mix far worse than expected";
    EXPECT_NEAR(pooledMean, exact, 4.0 * mcse)
        << GetParam() << ": exact " << exact << ", pooled " << pooledMean << ", mcse " << mcse;
}

INSTANTIATE_TEST_SUITE_P(ExampleFiles, Recovery,
                         testing::Values("taste_price_sjis.txt", "satisfaction_utf8_bom.txt",
                                         "large_6x6.txt"));

}  // namespace
