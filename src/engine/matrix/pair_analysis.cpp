#include "engine/matrix/pair_analysis.h"

#include <tbb/task_group.h>

#include <cmath>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/diagnostics/diagnostics.h"
#include "numerics/correlation.h"
#include "numerics/quick_sort.h"
#include "numerics/root_finders.h"
#include "platform/number_text.h"
#include "sampler/adaptive_stage.h"
#include "sampler/main_stage.h"
#include "sampler/mcmc_polychoric.h"
#include "windows/posterior_density.h"

namespace matrix {

namespace {

struct Cancelled {};

// Chains report their progress every 200 iterations; this progress turns a
// stop request into the end of the chain right there.
class StopCheck : public MyMCMC::ChainProgress {
public:
    explicit StopCheck(const std::atomic<bool>& stop) : stop_(stop) {}
    void open(const std::string&) override {}
    void show(const std::string&) override
    {
        if (stop_.load(std::memory_order_relaxed))
            throw Cancelled{};
    }
    void close() override {}

private:
    const std::atomic<bool>& stop_;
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

std::string describeCurrent()
{
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// The four main chains from the tuned start and scale, set up in order
// before any runs, each chain a task of the pool.
std::vector<std::unique_ptr<MyMCMC::MCMCPolyChoric>> mainChains(const MyMCMC::ChainData& d, double start,
                                                                 double sgm, const std::atomic<bool>& stop)
{
    const platform::RegionalSymbols& sym = platform::userSymbols();
    std::vector<std::unique_ptr<MyMCMC::MCMCPolyChoric>> chains;
    std::vector<std::unique_ptr<StopCheck>> checks;
    for (std::int32_t i = 0; i < MyMCMC::kMainChains; ++i) {
        auto chain = std::make_unique<MyMCMC::MCMCPolyChoric>();
        chain->Init("Main MCMC-" + platform::formatInteger(i, sym), i + 1, MyMCMC::kMainIterations, d.Kx, d.Ky,
                    d.N, d.X, d.Y, start, d.Cx, d.Cy, sgm);
        checks.push_back(std::make_unique<StopCheck>(stop));
        chain->progress = checks.back().get();
        chains.push_back(std::move(chain));
    }
    tbb::task_group group;
    for (auto& chain : chains)
        group.run([c = chain.get()] { c->do_mcmc(); });
    group.wait();  // rethrows the first chain's failure, after all have ended
    for (auto& chain : chains)
        chain->progress = nullptr;
    return chains;
}

// Chain after chain, states 1..NSimu: the pool of the one-pair run before sorting.
std::vector<double> chainOrder(const std::vector<std::unique_ptr<MyMCMC::MCMCPolyChoric>>& chains)
{
    std::vector<double> s;
    for (const auto& c : chains)
        for (std::int32_t k = 0; k < c->NSimu; ++k)
            s.push_back(c->rho[k + 1]);
    return s;
}

std::vector<std::int32_t> tableCounts(const import::PairCases& cases)
{
    std::vector<std::int32_t> counts(static_cast<std::size_t>(cases.Kx) * static_cast<std::size_t>(cases.Ky), 0);
    for (std::size_t i = 0; i < cases.X.size(); ++i)
        ++counts[static_cast<std::size_t>(cases.X[i] - 1) * static_cast<std::size_t>(cases.Ky)
                 + static_cast<std::size_t>(cases.Y[i] - 1)];
    return counts;
}

double orUndefined(const std::optional<double>& v) { return v ? *v : kUndefined; }

// The figures of the sorted pool (its density pass at the default
// bandwidth) and the diagnostics of the four chains and the table.
void takeFigures(const std::vector<std::unique_ptr<MyMCMC::MCMCPolyChoric>>& chains, const import::PairCases& cases,
                 const std::vector<double>& cx, const std::vector<double>& cy, PairResult& out)
{
    const std::vector<double> inOrder = chainOrder(chains);
    std::vector<engine::diagnostics::ChainRun> runs;
    for (std::size_t c = 0; c < chains.size(); ++c) {
        const auto n = static_cast<std::size_t>(chains[c]->NSimu);
        runs.push_back({std::span<const double>(inOrder).subspan(c * n, n), chains[c]->cnt_rho, chains[c]->NSimu});
    }
    const std::vector<std::int32_t> counts = tableCounts(cases);
    const engine::diagnostics::TableData table{cases.Kx, cases.Ky, counts, cx, cy};
    const engine::diagnostics::Diagnostics d = engine::diagnostics::diagnose(runs, table);

    out.draws = inOrder;
    cmmn::qSort(out.draws.data(), 0, static_cast<std::int32_t>(out.draws.size()) - 1);
    const auto n = static_cast<std::int32_t>(out.draws.size());
    const distri::DensityPass pass = distri::computeDensityPass(out.draws.data(), n, kMapBandwidth);
    PairFigures& f = out.figures;
    f.mean = pass.mean;
    f.sd = orUndefined(d.sd);
    f.q025 = pass.L95;
    f.q25 = pass.Q1;
    f.q50 = pass.Med;
    f.q75 = pass.Q3;
    f.q975 = pass.U95;
    f.map = pass.rho_MAP;
    f.hpdLower = d.hpd ? d.hpd->lower : kUndefined;
    f.hpdUpper = d.hpd ? d.hpd->upper : kUndefined;
    f.rhat = orUndefined(d.rhat);
    f.essBulk = orUndefined(d.essBulk);
    f.essTail = orUndefined(d.essTail);
    f.mlEstimate = d.fit.estimate;
    f.mlSe = orUndefined(d.fit.se);
    f.g2 = d.fit.g2;
    f.df = d.fit.df;
    f.pValue = orUndefined(d.fit.pValue);
    out.warnings = d.warnings;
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
    std::vector<double> cx, cy;
    for (double c : cums[0])
        cx.push_back(calcC::calc_z_normal(c));
    for (double c : cums[1])
        cy.push_back(calcC::calc_z_normal(c));
    const MyMCMC::ChainData data{k[0], k[1], out.N, cases.X.data(), cases.Y.data(), cx.data(), cy.data()};

    try {
        const MyMCMC::ProgressFactory checks = [&stop](const std::string&, std::int32_t) {
            return std::unique_ptr<MyMCMC::ChainProgress>(std::make_unique<StopCheck>(stop));
        };
        const MyMCMC::TuningResult tuning = MyMCMC::runAdaptiveStage(data, r, checks);
        takeFigures(mainChains(data, tuning.start, tuning.sgm, stop), cases, cx, cy, out);
        out.status = PairStatus::estimated;
    } catch (const Cancelled&) {
        out.status = PairStatus::cancelled;
        out.message = "The analysis was stopped before this pair was finished.";
        out.draws.clear();
    } catch (...) {
        out.status = PairStatus::failed;
        out.message = "The estimation failed: " + describeCurrent();
        out.draws.clear();
    }
}

}  // namespace matrix
