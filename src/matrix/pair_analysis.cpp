/*
 * Turns the answers to two items into a contingency table with a correlation, then into a finished
 * PairResult by one of two routes, the sampled chains or the exact posterior. Both routes build
 * the engine's data set from the table and end early with a refusal if the engine returns a
 * problem instead. After that a pair ends as estimated, cancelled or failed, with a message in the
 * last two cases. A further entry hands back the exact posterior itself and drops the reason when
 * there is none.
 */
#include "matrix/pair_analysis.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/analysis.h"
#include "engine/analysis_diagnostics.h"
#include "diagnostics/diagnostics.h"
#include "engine/exact_fit.h"
#include "engine/exact_posterior.h"
#include "engine/exact_run.h"
#include "engine/pair_codes.h"
#include "numerics/correlation.h"
#include "engine/posterior_density.h"
#include "platform/number_text.h"
#include "texts/estimation_text.h"
#include "texts/matrix_pair_text.h"
#include "texts/refusal_text.h"

namespace matrix {

namespace {

// The figures of the sorted pool (its density pass at the default
// bandwidth) and the diagnostics of the four chains and the table.
void takeFigures(const engine::Analysis& analysis, PairResult& out)
{
    // Dereferenced unchecked, so this may be called just after a run that ended as completed.
    const engine::Results& r = *analysis.results();
    const diagnostics::Diagnostics d = engine::diagnose(analysis);

    // Draws, chains and diagnostics are filled whatever MatrixSettings::keepDraws says, since that
    // setting does not reach this code.
    out.draws = r.pooled;
    const engine::DensityPass pass = analysis.densityPass(kMapBandwidth);
    PairFigures& f = out.figures;
    f.mean = pass.mean;
    // The density pass supplies the mean, quantiles and MAP; the standard deviation comes from the
    // diagnostics, as it does on the exact route.
    f.sd = d.sd;
    f.q025 = pass.L95;
    f.q25 = pass.Q1;
    f.q50 = pass.Med;
    f.q75 = pass.Q3;
    f.q975 = pass.U95;
    f.map = pass.rho_MAP;
    setDiagnosedFigures(f, d);
    out.warnings = d.warnings;
    for (const engine::MainChain& c : r.chains)
        out.chains.push_back(c.states);
    out.diagnostics = d;
}

// A pair the data refuse, in the one-pair run's words for the refusal.
void refuse(const engine::EstimationProblem& why, PairResult& out)
{
    // The figures stay as they were, and N, Kx and Ky are already set, so a refused pair still
    // shows its size.
    out.status = PairStatus::notEstimable;
    out.message = texts::refusalLine(why, platform::userSymbols());
}

}  // namespace

engine::PairTable pairTable(const import::Item& first, const import::Item& second)
{
    engine::PairTable t;
    t.Kx = first.K();
    t.Ky = second.K();
    // Row-major, one row per category of the first item. With Ky = 4, the codes x = 2 and y = 3
    // land in cell 1 * 4 + 2 = 6.
    t.counts.assign(static_cast<std::size_t>(t.Kx) * static_cast<std::size_t>(t.Ky), 0);
    const std::size_t rows = std::min(first.codes.size(), second.codes.size());
    // The rows of both answers, in file order: the cases of the pair.
    const auto eachCase = [&](const auto& f) {
        // Codes count from 1 and anything lower is a missing answer, which drops the row for this
        // pair alone. The check also keeps x - 1 and y - 1 below from going negative.
        for (std::size_t r = 0; r < rows; ++r)
            if (first.codes[r] > 0 && second.codes[r] > 0)
                f(first.codes[r], second.codes[r]);
    };
    eachCase([&](std::int32_t x, std::int32_t y) {
        ++t.counts[static_cast<std::size_t>(x - 1) * static_cast<std::size_t>(t.Ky) + static_cast<std::size_t>(y - 1)];
        ++t.N;
    });
    // A second walk over the same rows, after the first has settled N. The codes are handed over
    // one case at a time, so no copy of them is made, and in file order, on which the last bits of
    // a floating-point sum can depend.
    t.r = cmmn::CalcCorOf(t.N, [&](const auto& f) {
        eachCase([&](std::int32_t x, std::int32_t y) { f(static_cast<double>(x), static_cast<double>(y)); });
    });
    return t;
}

engine::Settings pairSettings(cmmn::CellEvaluation cells, std::optional<std::uint32_t> seed)
{
    // Fields not set here keep the engine's defaults; an empty seed is passed on as empty.
    engine::Settings settings;
    settings.mainChains = engine::MainChainRunner::taskPool;
    settings.cells = cells;
    settings.seed = seed;
    return settings;
}

void analysePair(engine::PairTable table, cmmn::CellEvaluation cells, std::stop_token stop, PairResult& out,
                 std::optional<std::uint32_t> seed)
{
    // Read before the table is moved from below, and before the first return, so that every
    // outcome carries them.
    out.N = table.N;
    out.Kx = table.Kx;
    out.Ky = table.Ky;
    std::variant<engine::DataSet, engine::EstimationProblem> data = engine::pairDataSet(std::move(table));
    if (const auto* refused = std::get_if<engine::EstimationProblem>(&data))
        return refuse(*refused, out);
    // Must be declared before the stop callback, which refers to it: locals are destroyed in
    // reverse order, so the callback is unregistered while the analysis still exists.
    engine::Analysis analysis(std::move(std::get<engine::DataSet>(data)), pairSettings(cells, seed));
    // The chains check the analysis's own stop at every iteration and before
    // every cell group; a stop of the whole run becomes that request at once
    // (also when it came before this pair began).
    const std::stop_callback forward(stop, [&analysis] { analysis.requestStop(); });
    switch (analysis.run()) {
    case engine::RunEnd::completed:
        // The figures come first and the status last, so the pair is marked estimated once
        // everything it promises is in place.
        takeFigures(analysis, out);
        out.status = PairStatus::estimated;
        return;
    case engine::RunEnd::cancelled:
        out.status = PairStatus::cancelled;
        out.message = texts::pairStoppedWhileRunningText();
        out.draws.clear();
        return;
    default:
        out.status = PairStatus::failed;
        out.message = texts::failureLine(*analysis.failure(), platform::userSymbols());
        out.draws.clear();
        return;
    }
}

void analysePairExactly(engine::PairTable table, std::stop_token stop, PairResult& out)
{
    out.N = table.N;
    out.Kx = table.Kx;
    out.Ky = table.Ky;
    // Set ahead of every return, so that a refused, cancelled or failed pair also names the exact
    // method. The chains' route leaves the field at its default, mcmc.
    out.method = engine::Method::exact;
    std::variant<engine::DataSet, engine::EstimationProblem> data = engine::pairDataSet(std::move(table));
    if (const auto* refused = std::get_if<engine::EstimationProblem>(&data))
        return refuse(*refused, out);
    // The one look at the stop token, placed after the data check: a pair the data refuse is
    // reported as not estimable even when a stop is pending.
    if (stop.stop_requested()) {
        out.status = PairStatus::cancelled;
        out.message = texts::pairStoppedWhileRunningText();
        return;
    }
    const engine::DataSet& d = std::get<engine::DataSet>(data);
    // As the one-pair run computes it, so that a failure is the same pair's.
    std::variant<engine::ExactPosterior, engine::Failure> run = engine::runExactPosterior(d);
    if (const auto* failure = std::get_if<engine::Failure>(&run)) {
        out.status = PairStatus::failed;
        out.message = texts::failureLine(*failure, platform::userSymbols());
        return;
    }
    const engine::ExactPosterior& post = std::get<engine::ExactPosterior>(run);
    // Needs the data set as well as the posterior, so `data` has to outlive this call.
    const diagnostics::Diagnostics diagnosed = engine::exactDiagnostics(d, post);
    PairFigures& f = out.figures;
    f.mean = post.mean;
    f.sd = diagnosed.sd;
    f.q025 = post.q025;
    f.q25 = post.q25;
    f.q50 = post.q50;
    f.q75 = post.q75;
    f.q975 = post.q975;
    f.map = post.mode;
    setDiagnosedFigures(f, diagnosed);
    out.warnings = diagnosed.warnings;
    out.status = PairStatus::estimated;
}

std::optional<engine::ExactPosterior> exactPairPosterior(engine::PairTable table)
{
    std::variant<engine::DataSet, engine::EstimationProblem> data = engine::pairDataSet(std::move(table));
    if (!std::holds_alternative<engine::DataSet>(data))
        return std::nullopt;
    std::variant<engine::ExactPosterior, engine::Failure> run =
        engine::runExactPosterior(std::get<engine::DataSet>(data));
    if (!std::holds_alternative<engine::ExactPosterior>(run))
        return std::nullopt;
    return std::move(std::get<engine::ExactPosterior>(run));
}

}  // namespace matrix
