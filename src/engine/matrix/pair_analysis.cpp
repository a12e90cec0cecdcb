/*
 * Runs the one-pair analysis for a single cell of the matrix and copies its outcome into a
 * PairResult. analysePair turns the cases into a data set, runs engine::Analysis on it with the
 * settings of pairSettings, and on completion lets takeFigures collect the numbers. A pair the
 * data checks refuse ends before any chain is started, with the reason as its message.
 */
#include "engine/matrix/pair_analysis.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/analysis.h"
#include "engine/analysis_diagnostics.h"
#include "engine/diagnostics/diagnostics.h"
#include "engine/pair_codes.h"
#include "engine/report_lines.h"
#include "platform/number_text.h"
#include "engine/posterior_density.h"

namespace matrix {

namespace {

// The figures of the sorted pool (its density pass at the default
// bandwidth) and the diagnostics of the four chains and the table.
void takeFigures(const engine::Analysis& analysis, PairResult& out)
{
    // Requires a completed run, since the results are dereferenced without a check.
    const engine::Results& r = *analysis.results();
    const engine::diagnostics::Diagnostics d = engine::diagnose(analysis);

    out.draws = r.pooled;
    const distri::DensityPass pass = analysis.densityPass(kMapBandwidth);
    PairFigures& f = out.figures;
    f.mean = pass.mean;
    f.sd = d.sd;
    f.q025 = pass.L95;
    f.q25 = pass.Q1;
    f.q50 = pass.Med;
    f.q75 = pass.Q3;
    f.q975 = pass.U95;
    f.map = pass.rho_MAP;
    // Without an interval both bounds keep their NaN, which marks them as undefined.
    if (d.hpd) {
        f.hpdLower = d.hpd->lower;
        f.hpdUpper = d.hpd->upper;
    }
    f.rhat = d.rhat;
    f.essBulk = d.essBulk;
    f.essTail = d.essTail;
    f.mlEstimate = d.fit.estimate;
    f.mlSe = d.fit.se;
    f.g2 = d.fit.g2;
    f.df = d.fit.df;
    f.pValue = d.fit.pValue;
    out.warnings = d.warnings;
    // The chains are appended, so `out` must come in with none.
    for (const engine::MainChain& c : r.chains)
        out.chains.push_back(c.states);
    out.diagnostics = d;
}

}  // namespace

// Reduces a refusal to its sentence, the one part of it that PairResult keeps. The two empty
// braces leave the items' names blank.
std::variant<engine::DataSet, std::string> pairDataSet(const import::PairCases& cases)
{
    std::variant<engine::DataSet, engine::EstimationProblem> data =
        engine::pairDataSet({cases.Kx, cases.Ky, cases.X, cases.Y, {}, {}});
    if (auto* refused = std::get_if<engine::EstimationProblem>(&data))
        return std::move(refused->message);
    return std::move(std::get<engine::DataSet>(data));
}

engine::Settings pairSettings(cmmn::CellEvaluation cells)
{
    engine::Settings settings;
    settings.mainChains = engine::MainChainRunner::taskPool;
    settings.cells = cells;
    return settings;
}

void analysePair(const import::PairCases& cases, cmmn::CellEvaluation cells, std::stop_token stop,
                 PairResult& out)
{
    // The sizes are stored first, so a pair that is refused, stopped or failed still reports its
    // N, Kx and Ky.
    out.N = cases.N();
    out.Kx = cases.Kx;
    out.Ky = cases.Ky;
    std::variant<engine::DataSet, std::string> data = pairDataSet(cases);
    if (auto* why = std::get_if<std::string>(&data)) {
        out.status = PairStatus::notEstimable;
        out.message = std::move(*why);
        return;
    }
    // `analysis` must be declared before `forward`: locals are destroyed in reverse order, so the
    // callback is unregistered, and waited for if it is running, while the object it refers to
    // still exists.
    engine::Analysis analysis(std::move(std::get<engine::DataSet>(data)), pairSettings(cells));
    // The chains check the analysis's own stop at every iteration and before
    // every cell group; a stop of the whole run becomes that request at once
    // (also when it came before this pair began).
    const std::stop_callback forward(stop, [&analysis] { analysis.requestStop(); });
    switch (analysis.run()) {
    case engine::RunEnd::completed:
        // The status follows the figures, so a pair is called estimated once everything has been
        // copied.
        takeFigures(analysis, out);
        out.status = PairStatus::estimated;
        return;
    case engine::RunEnd::cancelled:
        out.status = PairStatus::cancelled;
        out.message = "The analysis was stopped before this pair was finished.";
        out.draws.clear();
        return;
    // Any other end counts as a failure, and only here is failure() dereferenced. The figures are
    // not touched and stay NaN.
    default:
        out.status = PairStatus::failed;
        out.message = engine::failureLine(*analysis.failure(), platform::userSymbols());
        out.draws.clear();
        return;
    }
}

}  // namespace matrix
