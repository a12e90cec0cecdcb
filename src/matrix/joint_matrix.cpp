/*
 * Runs the joint model on a coded questionnaire and puts its result in the form of the pairwise
 * matrix. The item columns become the sampler's data, separate fits of the pairs supply the
 * chains' start, and the draws are then summarised per element. One index e ties the work
 * together: it names the same pair in the list of pairs, the fits, the rows and the sampler's
 * draws. The fits are used twice, for the start and again for the rows' diagnostics, so they are
 * kept through the run.
 */
#include "matrix/joint_matrix.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <variant>

#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include "matrix/run_forecast.h"

#include "diagnostics/diagnostics.h"
#include "diagnostics/draw_columns.h"
#include "diagnostics/monte_carlo_error.h"
#include "diagnostics/quantile.h"
#include "diagnostics/rhat.h"
#include "engine/pair_codes.h"
#include "joint/start_matrix.h"

namespace matrix {

namespace {

ScalarPosterior scalarPosterior(const std::vector<std::vector<double>>& chains)
{
    ScalarPosterior p;
    // The quantiles need the sorted pool. Rhat and the effective sample sizes take the chains as
    // drawn, since they depend on the order within a chain.
    const std::vector<double> pooled = pooledDraws(chains);
    p.mean = diagnostics::meanOf(pooled);
    // A single draw has no spread, so sd is then left unset.
    if (pooled.size() > 1)
        p.sd = std::sqrt(diagnostics::varianceOf(pooled));
    p.q025 = diagnostics::quantileOfSorted(pooled, 0.025);
    p.q50 = diagnostics::quantileOfSorted(pooled, 0.5);
    p.q975 = diagnostics::quantileOfSorted(pooled, 0.975);
    p.rhat = diagnostics::rankNormalisedRhat(chains);
    p.essBulk = diagnostics::bulkEss(chains);
    p.essTail = diagnostics::tailEss(chains);
    return p;
}

// A pair's complete cases and, unless the one-pair method refuses them, its
// fit at the thresholds of those cases, as the pairwise rows have it.
struct PairFit {
    // Counted even when the pair gets no fit.
    std::int32_t N = 0;
    std::optional<diagnostics::ModelFit> fit;
};

PairFit pairFit(const import::Item& a, const import::Item& b)
{
    // A case counts for the pair when both codes are above 0; rows beyond the shorter column are
    // left out. The thresholds used for this fit come from these cases, while the chains use each
    // item's thresholds from all its observed answers.
    engine::PairCodes codes{a.K(), b.K(), {}, {}, a.name, b.name};
    for (std::size_t r = 0; r < a.codes.size() && r < b.codes.size(); ++r)
        if (a.codes[r] > 0 && b.codes[r] > 0) {
            codes.X.push_back(a.codes[r]);
            codes.Y.push_back(b.codes[r]);
        }
    PairFit out;
    // Taken before the codes are moved away on the next line.
    out.N = static_cast<std::int32_t>(codes.X.size());
    auto set = engine::pairDataSet(std::move(codes));
    if (std::holds_alternative<engine::EstimationProblem>(set))
        return out;
    const engine::DataSet& data = std::get<engine::DataSet>(set);
    const std::vector<std::int32_t> counts = diagnostics::tableCounts(data.X, data.Y, data.Kx, data.Ky);
    out.fit = diagnostics::fitModel({data.Kx, data.Ky, counts, data.Cx, data.Cy});
    return out;
}

// The pair's row: the element's marginal figures and diagnostics beside the pair's own fit.
PairResult pairRow(const import::ItemSet& items, const joint::JointRun& run, std::int32_t passes, std::size_t i,
                   std::size_t j, std::size_t e, std::size_t elements, const PairFit& fit)
{
    PairResult out;
    out.first = i;
    out.second = j;
    out.Kx = items.items[i].K();
    out.Ky = items.items[j].K();
    out.N = fit.N;
    // The element's draws stay in the run's chains only (elementChains):
    // a copy in every row would double what a large questionnaire holds.
    const std::vector<std::vector<double>> chains = elementChains(run, e, elements);
    // Sorted, as the quantiles below require; the diagnostics get the unsorted chains.
    const std::vector<double> draws = pooledDraws(chains);
    out.status = PairStatus::estimated;
    PairFigures& f = out.figures;
    f.q025 = diagnostics::quantileOfSorted(draws, 0.025);
    f.q25 = diagnostics::quantileOfSorted(draws, 0.25);
    f.q50 = diagnostics::quantileOfSorted(draws, 0.5);
    f.q75 = diagnostics::quantileOfSorted(draws, 0.75);
    f.q975 = diagnostics::quantileOfSorted(draws, 0.975);
    if (!fit.fit) {
        // The joint posterior has this element all the same; only the
        // pair's own fit is missing.
        const ScalarPosterior s = scalarPosterior(chains);
        // These come from the draws alone, so the row still counts as estimated, without
        // diagnostics or warnings.
        f.mean = s.mean;
        f.sd = s.sd;
        f.rhat = s.rhat;
        f.essBulk = s.essBulk;
        f.essTail = s.essTail;
        return out;
    }
    // The acceptance count covers the kept sweeps and all their passes, so the number of proposals
    // must too: 4,000 sweeps of 10 passes make 40,000.
    std::vector<diagnostics::ChainRun> chainRuns;
    for (std::size_t c = 0; c < chains.size(); ++c)
        // Each kept sweep proposes every element once per pass.
        chainRuns.push_back({chains[c], run.chains[c].accepted[e], static_cast<std::int32_t>(chains[c].size()) * passes});
    const diagnostics::Diagnostics d = diagnostics::diagnose(chainRuns, *fit.fit);
    f.mean = d.mean;
    f.sd = d.sd;
    setDiagnosedFigures(f, d);
    out.warnings = d.warnings;
    out.diagnostics = d;
    return out;
}

std::vector<std::vector<double>> seriesChains(const joint::JointRun& run, std::vector<double> joint::JointChain::*series)
{
    // The pointer to member picks which per-sweep series to collect, so one loop serves both the
    // smallest eigenvalue and alpha. The result has one vector per chain, as scalarPosterior takes
    // it.
    std::vector<std::vector<double>> out;
    for (const joint::JointChain& c : run.chains)
        out.push_back(c.*series);
    return out;
}

}  // namespace

std::vector<std::vector<double>> elementChains(const joint::JointRun& run, std::size_t e, std::size_t elements)
{
    // rho holds sweep after sweep, so an element recurs every `elements` places: with three items,
    // element 1 sits at 1, 4, 7 and so on. e must be below elements, and elements above 0.
    std::vector<std::vector<double>> out;
    for (const joint::JointChain& chain : run.chains) {
        std::vector<double> x;
        x.reserve(chain.rho.size() / elements);
        for (std::size_t s = e; s < chain.rho.size(); s += elements)
            x.push_back(chain.rho[s]);
        out.push_back(std::move(x));
    }
    return out;
}

std::vector<double> pooledDraws(const std::vector<std::vector<double>>& chains)
{
    // Sorting mixes the chains, so the result fits means, variances and quantiles but nothing that
    // needs the order of the draws.
    std::vector<double> pooled;
    for (const auto& c : chains)
        pooled.insert(pooled.end(), c.begin(), c.end());
    std::sort(pooled.begin(), pooled.end());
    return pooled;
}

joint::JointSettings defaultJointSettings()
{
    // Long enough for a bulk and tail ESS of at least 1,000 for every element
    // of psych's bfi (25 items, 2,800 cases; bench/joint_bfi.sh), whose
    // slowest elements give about 0.07 effective draws per kept draw.
    joint::JointSettings settings;
    settings.warmup = 500;
    // At 0.07 effective draws per kept draw, the four default chains give 0.07 x 16,000 = 1,120.
    settings.kept = 4000;
    return settings;
}

std::optional<joint::ItemRefusal> jointRefusal(const import::ItemSet& items)
{
    // An empty result means neither limit is broken. The size is looked at first, so a
    // questionnaire that breaks both limits is refused for its size.
    if (items.items.size() > static_cast<std::size_t>(joint::kMaxJointItems))
        return joint::refusal::TooManyItems{items.items.size()};
    if (const auto single = singleCategoryItem(items))
        return joint::refusal::SingleCategory{items.items[*single].name};
    return std::nullopt;
}

joint::JointData jointData(const import::ItemSet& items)
{
    joint::JointData data;
    data.cases = static_cast<std::int32_t>(items.rows);
    for (const import::Item& item : items.items) {
        data.categories.push_back(item.K());
        std::vector<std::int32_t> codes = item.codes;
        // Makes every column as long as the number of cases, since the sampler reads a code for
        // each case of each item; a short column is filled with 0, which is a missing answer.
        codes.resize(static_cast<std::size_t>(data.cases), 0);
        data.codes.push_back(std::move(codes));
    }
    return data;
}

std::optional<std::size_t> singleCategoryItem(const import::ItemSet& items)
{
    // Gives the position of the first such item. An item with one category has no threshold, so
    // its answers would say nothing about its latent value.
    for (std::size_t i = 0; i < items.items.size(); ++i)
        if (items.items[i].K() < 2)
            return i;
    return std::nullopt;
}

JointMatrixRun runJointMatrix(const import::ItemSet& items, const joint::JointSettings& settings, std::stop_token stop)
{
    const auto begin = std::chrono::steady_clock::now();
    JointMatrixRun out;
    out.settings = settings;
    const joint::JointData data = jointData(items);
    const auto thresholds = joint::observedThresholds(data);
    const std::size_t n = items.items.size();
    const std::size_t elements = n * (n - 1) / 2;
    // The same order as joint::elementIndex, which the rows depend on: with four items, e = 3 is
    // (1, 2), and the formula gives 1 x 4 - 1 + 0 = 3.
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            pairs.emplace_back(i, j);
    // The pairs' fits, each on its own and side by side on the threads the
    // user allows, as the pairwise run does; their estimates made positive
    // definite are where the chains start.
    tbb::task_arena arena(runThreads(settings.jobs));
    // Sized beforehand so that each task writes its own slot and nothing is reallocated while they
    // run.
    std::vector<PairFit> fits(elements);
    arena.execute([&] {
        tbb::parallel_for(std::size_t{0}, elements, [&](std::size_t e) {
            fits[e] = pairFit(items.items[pairs[e].first], items.items[pairs[e].second]);
        });
    });
    std::vector<double> start(n * n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        start[i * n + i] = 1.0;
    // A pair without a fit keeps its 0 and starts uncorrelated.
    for (std::size_t e = 0; e < elements; ++e)
        if (fits[e].fit) {
            const auto [i, j] = pairs[e];
            start[i * n + j] = start[j * n + i] = fits[e].fit->estimate;
        }
    // The repair has to come before the call, because runJoint throws on a start that has no
    // Cholesky factor. The sampler sets up its own arena from settings.jobs, so it is called
    // outside this one.
    out.chains = joint::runJoint(data, thresholds, joint::positiveDefinite(start, static_cast<int>(n)), settings, stop);
    out.run.cancelled = out.chains.cancelled;
    // After a stop there are no draws to summarise: the rows and both posteriors stay empty, and
    // the cancelled flag tells the caller why.
    if (!out.chains.cancelled)
        arena.execute([&] {
            out.run.pairs.resize(elements);
            tbb::parallel_for(std::size_t{0}, elements, [&](std::size_t e) {
                out.run.pairs[e] = pairRow(items, out.chains, settings.passes, pairs[e].first, pairs[e].second, e, elements, fits[e]);
            });
            out.smallestEigenvalue = scalarPosterior(seriesChains(out.chains, &joint::JointChain::minEigenvalue));
            out.alpha = scalarPosterior(seriesChains(out.chains, &joint::JointChain::alpha));
        });
    // Covers the pair fits and the rows as well, so it is longer than the sampler's own time in
    // out.chains.seconds.
    out.run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    return out;
}

}  // namespace matrix
