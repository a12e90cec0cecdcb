#include "engine/matrix/pair_analysis.h"

#include <cmath>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/analysis.h"
#include "engine/diagnostics/diagnostics.h"
#include "engine/report_lines.h"
#include "numerics/correlation.h"
#include "numerics/root_finders.h"
#include "platform/number_text.h"
#include "engine/posterior_density.h"

namespace matrix {

namespace {

// Chains report their progress every 200 iterations; there a set stop flag
// becomes the analysis's stop request, which ends it as cancelled.
class StopWatch : public engine::Progress {
public:
    StopWatch(const std::atomic<bool>& stop, engine::Analysis& analysis) : stop_(stop), analysis_(analysis) {}
    std::unique_ptr<MyMCMC::ChainProgress> chainProgress(engine::ChainId) override
    {
        return std::make_unique<Chain>(*this);
    }

private:
    struct Chain : MyMCMC::ChainProgress {
        explicit Chain(StopWatch& w) : w(w) {}
        void started() override {}
        void reached(std::int32_t, std::int32_t) override
        {
            if (w.stop_.load(std::memory_order_relaxed))
                w.analysis_.requestStop();
        }
        void ended() override {}
        StopWatch& w;
    };
    const std::atomic<bool>& stop_;
    engine::Analysis& analysis_;
};

std::string integerText(std::int64_t v) { return platform::formatInteger(v, platform::userSymbols()); }

const char* variableWord(int which) { return which == 0 ? "first" : "second"; }

std::string cannotRun(const std::string& why) { return "The estimation cannot run: " + why; }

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

// The one-pair run's refusals, in its order and with its sentences.
std::optional<std::string> refusal(std::int32_t n, const std::int32_t k[2], double r,
                                   const std::vector<std::int32_t> counts[2], const std::vector<double> cums[2])
{
    if (n == 0)
        return cannotRun("the data block has no cases.");
    for (int v = 0; v < 2; ++v)
        if (k[v] < 2)
            return cannotRun(std::string("the ") + variableWord(v) + " variable has only one category.");
    if (!std::isfinite(r)) {
        for (int v = 0; v < 2; ++v)
            for (std::int32_t c : counts[v])
                if (c == n)
                    return cannotRun("the correlation coefficient is not a number, because all codes of the "
                                     + std::string(variableWord(v)) + " variable are equal.");
        return cannotRun("the correlation coefficient is not a number.");
    }
    for (int v = 0; v < 2; ++v)
        for (double c : cums[v])
            if (!(c > 0.0 && c < 1.0))
                return cannotRun("category " + integerText(c < 1.0 ? 1 : k[v]) + " of the "
                                 + variableWord(v) + " variable has no cases.");
    return std::nullopt;
}

std::vector<std::int32_t> tableCounts(const import::PairCases& cases)
{
    std::vector<std::int32_t> counts(static_cast<std::size_t>(cases.Kx) * static_cast<std::size_t>(cases.Ky), 0);
    for (std::size_t i = 0; i < cases.X.size(); ++i)
        ++counts[static_cast<std::size_t>(cases.X[i] - 1) * static_cast<std::size_t>(cases.Ky)
                 + static_cast<std::size_t>(cases.Y[i] - 1)];
    return counts;
}

// The figures of the sorted pool (its density pass at the default
// bandwidth) and the diagnostics of the four chains and the table.
void takeFigures(const engine::Analysis& analysis, const import::PairCases& cases, PairResult& out)
{
    const engine::Results& r = *analysis.results();
    std::vector<engine::diagnostics::ChainRun> runs;
    for (const engine::MainChain& c : r.chains)
        runs.push_back({std::span<const double>(c.states), c.accepted, static_cast<std::int32_t>(c.states.size())});
    const std::vector<std::int32_t> counts = tableCounts(cases);
    const engine::diagnostics::TableData table{cases.Kx, cases.Ky, counts, analysis.data().Cx, analysis.data().Cy};
    const engine::diagnostics::Diagnostics d = engine::diagnostics::diagnose(runs, table);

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

void analysePair(const import::PairCases& cases, const std::atomic<bool>& stop, PairResult& out)
{
    out.N = cases.N();
    out.Kx = cases.Kx;
    out.Ky = cases.Ky;
    const std::int32_t k[2] = {cases.Kx, cases.Ky};
    const double r = cmmn::CalcCor(cases.X.data(), cases.Y.data(), out.N);
    std::vector<std::int32_t> counts[2];
    std::vector<double> cums[2];
    if (out.N > 0 && k[0] >= 2 && k[1] >= 2) {
        cums[0] = cumulative(cases.X, k[0], out.N, counts[0]);
        cums[1] = cumulative(cases.Y, k[1], out.N, counts[1]);
    }
    if (auto why = refusal(out.N, k, r, counts, cums)) {
        out.status = PairStatus::notEstimable;
        out.message = *why;
        return;
    }
    engine::DataSet data;
    data.Kx = k[0];
    data.Ky = k[1];
    data.N = out.N;
    data.X = cases.X;
    data.Y = cases.Y;
    data.countX = counts[0];
    data.countY = counts[1];
    data.r = r;
    data.cumx = cums[0];
    data.cumy = cums[1];
    for (double c : cums[0])
        data.Cx.push_back(calcC::calc_z_normal(c));
    for (double c : cums[1])
        data.Cy.push_back(calcC::calc_z_normal(c));

    // Many pairs run side by side: the main chains are pool tasks.
    engine::Settings settings;
    settings.mainChains = engine::MainChainRunner::taskPool;
    engine::Analysis analysis(std::move(data), settings);
    StopWatch watch(stop, analysis);
    if (stop.load(std::memory_order_relaxed))
        analysis.requestStop();
    switch (analysis.run(&watch)) {
    case engine::RunEnd::completed:
        takeFigures(analysis, cases, out);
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
