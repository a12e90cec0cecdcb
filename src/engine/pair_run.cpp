#include "engine/pair_run.h"

#include <cstdint>
#include <utility>
#include <variant>

#include "engine/analysis.h"
#include "engine/analysis_diagnostics.h"
#include "engine/exact_draws.h"
#include "engine/exact_fit.h"
#include "engine/exact_run.h"

namespace engine {

namespace {

PairDataFacts factsOf(const DataSet& d)
{
    return {d.N, d.Kx, d.Ky, d.firstName, d.secondName, d.r, d.cumx, d.cumy, d.Cx, d.Cy};
}

std::vector<double> gridOf(const distri::DensityPass& pass)
{
    std::vector<double> grid;
    for (std::int32_t i = 0; i <= distri::kGridIntervals; ++i)
        grid.push_back(distri::gridPoint(i, pass.lower, pass.range));
    return grid;
}

void takeResults(const Analysis& analysis, const PairRunOptions& options, PairRecord& out)
{
    const Results& r = *analysis.results();
    std::int32_t cycle = 0;
    for (const MyMCMC::TuningCycle& c : r.tuning.history)
        out.tuning.push_back({++cycle, c.start, c.sgm, c.accepted, MyMCMC::kTuningIterations});
    out.mainStart = r.tuning.start;
    out.mainProposalSd = r.tuning.sgm;
    for (const MainChain& c : r.chains)
        out.chains.push_back({static_cast<std::int32_t>(c.states.size()), c.accepted,
                              options.keepDraws ? c.states : std::vector<double>{}});
    const MyMCMC::PosteriorSummary& s = r.summary;
    out.posterior = {static_cast<std::int32_t>(r.pooled.size()), s.mean, s.Q1, s.Med, s.Q3, s.L95, s.U95};
    // As in the graph window: a bandwidth that draws no curve gives no MAP.
    for (double kw : options.bandwidths) {
        const distri::DensityPass pass = analysis.densityPass(kw);
        if (distri::densityFault(pass) == distri::DensityFault::none)
            out.passes.push_back({pass.kw, pass.rho_MAP, gridOf(pass), pass.d});
        else
            out.undrawable.push_back(kw);
    }
    out.diagnostics = diagnose(analysis);
}

// The exact posterior in the record's terms.
void runExactly(const DataSet& data, const PairRunOptions& options, PairRecord& out)
{
    std::variant<ExactPosterior, Failure> run = runExactPosterior(data);
    if (const Failure* failure = std::get_if<Failure>(&run)) {
        out.end = PairEnd::failed;
        out.failure = *failure;
        return;
    }
    const ExactPosterior& post = std::get<ExactPosterior>(run);
    if (options.keepDraws)
        for (std::vector<double>& draws : exactDraws(post, options.settings.seed)) {
            out.chains.push_back({static_cast<std::int32_t>(draws.size()), 0, std::move(draws)});
            out.posterior.draws += out.chains.back().iterations;
        }
    const MyMCMC::PosteriorSummary s = exactSummary(post);
    out.posterior = {out.posterior.draws, s.mean, s.Q1, s.Med, s.Q3, s.L95, s.U95};
    out.exactMode = post.mode;
    out.diagnostics = exactDiagnostics(data, post);
    out.end = PairEnd::completed;
}

}  // namespace

PairRecord runPair(DataSet data, const PairRunOptions& options, std::stop_token stop, Progress* progress)
{
    PairRecord out;
    out.data = factsOf(data);
    out.seed = options.settings.seed;
    out.method = options.method;
    if (options.method == Method::exact) {
        if (stop.stop_requested())
            out.end = PairEnd::cancelled;
        else
            runExactly(data, options, out);
        return out;
    }
    Analysis analysis(std::move(data), options.settings);
    const std::stop_callback forward(stop, [&analysis] { analysis.requestStop(); });
    switch (analysis.run(progress)) {
    case RunEnd::completed:
        takeResults(analysis, options, out);
        out.end = PairEnd::completed;
        break;
    case RunEnd::failed:
        out.end = PairEnd::failed;
        out.failure = *analysis.failure();
        break;
    default:
        out.end = PairEnd::cancelled;
        break;
    }
    return out;
}

PairRecord runPair(PairCodes codes, const PairRunOptions& options, std::stop_token stop, Progress* progress)
{
    PairRecord out;
    out.data.N = static_cast<std::int32_t>(codes.X.size());
    out.data.Kx = codes.Kx;
    out.data.Ky = codes.Ky;
    out.data.firstName = codes.firstName;
    out.data.secondName = codes.secondName;
    std::variant<DataSet, EstimationProblem> data = pairDataSet(std::move(codes));
    if (auto* refused = std::get_if<EstimationProblem>(&data)) {
        out.end = PairEnd::refused;
        out.message = std::move(refused->message);
        return out;
    }
    return runPair(std::move(std::get<DataSet>(data)), options, std::move(stop), progress);
}

}  // namespace engine
