/*
 * Takes one pair's complete cases to a filled PairResult. The codes become a data set with counts,
 * cumulative proportions and thresholds, or a refusal sentence that ends the pair before an
 * analysis exists. Otherwise an engine analysis owns the data set and runs with task-pool chains,
 * and the way it ends decides the status. Figures are read from it only after a completed run,
 * partly from a density pass and partly from the diagnostics.
 */
#include "engine/matrix/pair_analysis.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/analysis.h"
#include "engine/analysis_diagnostics.h"
#include "engine/diagnostics/diagnostics.h"
#include "engine/estimation_refusal.h"
#include "engine/report_lines.h"
#include "numerics/correlation.h"
#include "numerics/root_finders.h"
#include "platform/number_text.h"
#include "engine/posterior_density.h"

namespace matrix {

namespace {

// Codes must lie in 1..k, since each indexes counts unchecked, and n must be the number of codes.
// Only k - 1 proportions come back, as the last would be 1. Codes 1, 2, 2, 3 with k = 3 give
// counts 1, 2, 1 and proportions 0.25, 0.75.
std::vector<double> cumulative(const std::vector<std::int32_t>& codes, std::int32_t k, std::int32_t n,
                               std::vector<std::int32_t>& counts)
{
    counts.assign(static_cast<std::size_t>(k), 0);
    for (std::int32_t c : codes)
        ++counts[static_cast<std::size_t>(c - 1)];
    std::vector<double> cum(static_cast<std::size_t>(k - 1));
    double s = 0.0;
    for (std::int32_t j = 0; j + 1 < k; ++j) {
        s = static_cast<double>(counts[static_cast<std::size_t>(j)]) + s;
        cum[static_cast<std::size_t>(j)] = s / static_cast<double>(n);
    }
    return cum;
}

// The figures of the sorted pool (its density pass at the default
// bandwidth) and the diagnostics of the four chains and the table.
void takeFigures(const engine::Analysis& analysis, PairResult& out)
{
    // Dereferenced unchecked, so this may be called only after run() has returned completed.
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
    // A grid point, not a draw: draws from 0.31 to 0.68 give a grid from 0.3 to 0.7, whose 2000
    // steps are 0.0002 wide.
    f.map = pass.rho_MAP;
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
    for (const engine::MainChain& c : r.chains)
        out.chains.push_back(c.states);
    out.diagnostics = d;
}

}  // namespace

std::variant<engine::DataSet, std::string> pairDataSet(const import::PairCases& cases)
{
    engine::DataSet data;
    data.N = cases.N();
    data.Kx = cases.Kx;
    data.Ky = cases.Ky;
    const std::int32_t k[2] = {cases.Kx, cases.Ky};
    data.r = cmmn::CalcCor(cases.X.data(), cases.Y.data(), data.N);
    std::vector<std::int32_t> counts[2];
    std::vector<double> cums[2];
    // Without cases the proportions would divide by zero, so counts and proportions then stay
    // empty and the refusal check receives them that way.
    if (data.N > 0 && k[0] >= 2 && k[1] >= 2) {
        cums[0] = cumulative(cases.X, k[0], data.N, counts[0]);
        cums[1] = cumulative(cases.Y, k[1], data.N, counts[1]);
    }
    // Must come before the moves and thresholds below: an empty first category gives a proportion
    // of 0, an empty last one 1, and the normal quantile is infinite at both.
    if (auto refused =
            engine::refuseEstimation(data.N, {k[0], k[1]}, data.r, {counts[0], counts[1]}, {cums[0], cums[1]}))
        return std::move(refused->message);
    data.X = cases.X;
    data.Y = cases.Y;
    data.countX = std::move(counts[0]);
    data.countY = std::move(counts[1]);
    data.cumx = std::move(cums[0]);
    data.cumy = std::move(cums[1]);
    for (double c : data.cumx)
        data.Cx.push_back(calcC::calc_z_normal(c));
    for (double c : data.cumy)
        data.Cy.push_back(calcC::calc_z_normal(c));
    return data;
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
    out.N = cases.N();
    out.Kx = cases.Kx;
    out.Ky = cases.Ky;
    std::variant<engine::DataSet, std::string> data = pairDataSet(cases);
    if (auto* why = std::get_if<std::string>(&data)) {
        out.status = PairStatus::notEstimable;
        out.message = std::move(*why);
        return;
    }
    // Declared before the stop callback so that it is destroyed after it: the callback's
    // destructor waits for a call running on another thread, which therefore cannot reach a
    // destroyed analysis.
    engine::Analysis analysis(std::move(std::get<engine::DataSet>(data)), pairSettings(cells));
    // The chains check the analysis's own stop at every iteration and before
    // every cell group; a stop of the whole run becomes that request at once
    // (also when it came before this pair began).
    const std::stop_callback forward(stop, [&analysis] { analysis.requestStop(); });
    switch (analysis.run()) {
    case engine::RunEnd::completed:
        takeFigures(analysis, out);
        out.status = PairStatus::estimated;
        return;
    case engine::RunEnd::cancelled:
        out.status = PairStatus::cancelled;
        out.message = "The analysis was stopped before this pair was finished.";
        out.draws.clear();
        return;
    default:
        out.status = PairStatus::failed;
        out.message = engine::failureLine(*analysis.failure(), platform::userSymbols());
        out.draws.clear();
        return;
    }
}

}  // namespace matrix
