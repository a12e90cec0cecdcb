#include "joint/joint_sampler.h"

#include "joint/correlation_target.h"
#include "joint/element_step.h"
#include "joint/latent_blocks.h"
#include "numerics/exp_log.h"
#include "random/rnp2to191.h"

#include <Eigen/Eigenvalues>

#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <stdexcept>

namespace joint {

namespace {

// The acceptance rate the proposal scales are tuned towards in the warm-up,
// the optimum of a one-dimensional random walk.
constexpr double kTargetAcceptance = 0.44;

double smallestEigenvalue(const std::vector<double>& r, std::int32_t p)
{
    Eigen::MatrixXd m(p, p);
    for (std::int32_t i = 0; i < p; ++i)
        for (std::int32_t j = 0; j < p; ++j)
            m(i, j) = r[i * p + j];
    Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(m, Eigen::EigenvaluesOnly);
    return solver.eigenvalues()(0);
}

class Chain {
public:
    Chain(const JointData& data, const std::vector<std::vector<double>>& thresholds, const std::vector<double>& start,
          std::int32_t stream, std::optional<std::uint32_t> seed)
        : data_(data), p_(data.items()), n_(data.cases),
          rn_(seed ? rnp2to191::RNP2to191(*seed) : rnp2to191::RNP2to191()),
          intervals_(answerIntervals(data, thresholds)), r_(start), z_(static_cast<std::size_t>(n_) * p_, 0.0),
          logStep_(elementCount(p_), 0.0)
    {
        accepted.assign(logStep_.size(), 0);
        for (std::int32_t s = 0; s < stream; ++s)
            rn_.Jump2toj(100);
        // The chain's own stream draws R's steps; each block of cases has its own.
        blocks_ = latentBlocks(n_, p_, rn_);
        tbb::parallel_for(std::size_t{0}, blocks_.size(), [&](std::size_t b) { blocks_[b].start(data_, intervals_, z_); },
                          tbb::simple_partitioner());
        // A latent correlation given the latent values has a spread of about 1 / sqrt(n).
        const double step = cmmn::myLog(1.0 / std::sqrt(static_cast<double>(n_)));
        for (double& s : logStep_)
            s = step;
        scale_.assign(logStep_.size(), cmmn::myExp(step));
    }

    // False when a stop was requested part of the way: the sweep is left
    // unfinished, and the run keeps nothing.
    bool sweep(std::int32_t index, bool warmup, const std::stop_token& stop)
    {
        if (!drawLatent(stop))
            return false;
        for (std::int32_t pass = 0; pass < passes_; ++pass)
            if (!drawCorrelations(index, warmup, stop))
                return false;
        return true;
    }

    const std::vector<double>& r() const { return r_; }
    void setPasses(std::int32_t passes) { passes_ = passes; }
    std::vector<std::int32_t> accepted;  // per element, after the warm-up

private:
    // The blocks side by side, each looking at the stop before it starts
    // (a block is a few hundred cases at most), then Z'Z as the sum of the
    // blocks' shares in block order.
    bool drawLatent(const std::stop_token& stop)
    {
        const auto l = choleskyFactor(r_, p_);
        if (!l)
            throw std::logic_error("joint chain: R left the positive-definite matrices");
        // Recomputed each sweep, so that rounding in the rank-two steps does not add up.
        std::vector<double> q = inverseFromFactor(*l, p_);
        const Conditionals given = conditionals(q, p_);
        std::atomic<bool> stopped = false;
        tbb::parallel_for(
            std::size_t{0}, blocks_.size(),
            [&](std::size_t b) {
                if (stopped.load(std::memory_order_relaxed) || stop.stop_requested()) {
                    stopped = true;
                    return;
                }
                blocks_[b].draw(data_, intervals_, given, z_);
            },
            tbb::simple_partitioner());
        if (stopped)
            return false;
        std::vector<double> packed(static_cast<std::size_t>(p_) * (p_ + 1) / 2, 0.0);
        for (const LatentBlock& block : blocks_) {
            const std::vector<double>& share = block.crossProduct();
            for (std::size_t k = 0; k < packed.size(); ++k)
                packed[k] += share[k];
        }
        std::vector<double> a(static_cast<std::size_t>(p_) * p_);
        std::size_t k = 0;
        for (std::int32_t i = 0; i < p_; ++i)
            for (std::int32_t j = 0; j <= i; ++j, ++k) {
                a[i * p_ + j] = packed[k];
                a[j * p_ + i] = packed[k];
            }
        inverse_ = inverseState(std::move(q), a, p_);
        return true;
    }

    // Each element in turn, with R^-1 and A R^-1 kept up to date by the rank-two step.
    bool drawCorrelations(std::int32_t index, bool warmup, const std::stop_token& stop)
    {
        for (std::int32_t i = 0; i < p_; ++i) {
            if (stop.stop_requested())
                return false;
            for (std::int32_t j = i + 1; j < p_; ++j) {
                const std::int32_t e = elementIndex(i, j, p_);
                const double value = r_[i * p_ + j] + scale_[e] * rn_.normal();
                bool accept = false;
                if (value > -1.0 && value < 1.0) {
                    const auto step = elementStep(inverse_, n_, p_, i, j, value - r_[i * p_ + j]);
                    // One uniform per proposal inside (-1, 1), whatever the outcome.
                    const double u = rn_.uni();
                    // log u < 0: a step that does not lower the density needs no logarithm.
                    if (step && (step->logDifference >= 0.0 || cmmn::myLog(u) < step->logDifference)) {
                        accept = true;
                        applyElementStep(inverse_, p_, i, j, *step);
                        r_[i * p_ + j] = value;
                        r_[j * p_ + i] = value;
                    }
                }
                if (warmup) {
                    // A Robbins-Monro step towards the target rate, decaying so
                    // that the scales settle; they are fixed after the warm-up.
                    const double gain = 1.0 / std::sqrt(static_cast<double>(index) + 1.0);
                    logStep_[e] += gain * ((accept ? 1.0 : 0.0) - kTargetAcceptance);
                    scale_[e] = cmmn::myExp(logStep_[e]);
                } else {
                    accepted[e] += accept ? 1 : 0;
                }
            }
        }
        return true;
    }

    const JointData& data_;
    std::int32_t p_;
    std::int32_t n_;
    rnp2to191::RNP2to191 rn_;
    AnswerIntervals intervals_;
    std::vector<LatentBlock> blocks_;
    std::vector<double> r_;
    std::vector<double> z_;  // case after case, p values each
    InverseState inverse_;   // R^-1 and Z'Z R^-1
    std::int32_t passes_ = 1;
    std::vector<double> logStep_;
    std::vector<double> scale_;  // exp(logStep_)
};

// One chain from its first sweep to its last; false when stopped.
bool runChain(const JointData& data, const std::vector<std::vector<double>>& thresholds,
              const std::vector<double>& start, const JointSettings& settings, std::int32_t c,
              std::stop_token stop, JointChain& out)
{
    const std::int32_t p = data.items();
    const std::int32_t elements = elementCount(p);
    Chain chain(data, thresholds, start, kFirstJointStream + c, settings.seed);
    chain.setPasses(settings.passes);
    out.rho.reserve(static_cast<std::size_t>(settings.kept) * elements);
    for (std::int32_t s = 0; s < settings.warmup + settings.kept; ++s) {
        if (stop.stop_requested())
            return false;
        const bool warmup = s < settings.warmup;
        if (!chain.sweep(s, warmup, stop))
            return false;
        if (warmup)
            continue;
        const std::vector<double>& r = chain.r();
        for (std::int32_t i = 0; i < p; ++i)
            for (std::int32_t j = i + 1; j < p; ++j)
                out.rho.push_back(r[i * p + j]);
        out.minEigenvalue.push_back(smallestEigenvalue(r, p));
        out.alpha.push_back(ordinalAlpha(r, p));
    }
    out.accepted = chain.accepted;
    return true;
}

}  // namespace

std::int32_t elementCount(std::int32_t p) { return p * (p - 1) / 2; }

std::int32_t elementIndex(std::int32_t i, std::int32_t j, std::int32_t p)
{
    return i * p - i * (i + 1) / 2 + (j - i - 1);
}

double ordinalAlpha(const std::vector<double>& r, std::int32_t p)
{
    double total = 0.0;
    for (double v : r)
        total += v;
    const double pd = static_cast<double>(p);
    return pd / (pd - 1.0) * (1.0 - pd / total);
}

JointRun runJoint(const JointData& data, const std::vector<std::vector<double>>& thresholds,
                  const std::vector<double>& start, const JointSettings& settings, std::stop_token stop)
{
    const std::int32_t p = data.items();
    if (p < 2 || p > kMaxJointItems || data.cases < 1 || settings.chains < 1 || settings.warmup < 0 || settings.passes < 1 ||
        settings.kept < 1 || start.size() != static_cast<std::size_t>(p) * p ||
        thresholds.size() != static_cast<std::size_t>(p) || !choleskyFactor(start, p))
        throw std::invalid_argument("joint::runJoint: inconsistent data, thresholds, start or settings");
    const auto begin = std::chrono::steady_clock::now();
    JointRun run;
    std::vector<JointChain> chains(settings.chains);
    std::vector<char> finished(settings.chains, 0);
    // The chains side by side, and within each sweep its blocks of cases, as
    // tasks on the threads allowed; neither changes which stream draws what.
    // More threads than processors would only be refused by the pool, with a warning.
    const int processors = tbb::info::default_concurrency();
    tbb::task_arena arena(settings.jobs > 0 ? std::min(settings.jobs, processors) : processors);
    arena.execute([&] {
        tbb::parallel_for(
            std::int32_t{0}, settings.chains,
            [&](std::int32_t c) {
                finished[c] = runChain(data, thresholds, start, settings, c, stop, chains[c]) ? 1 : 0;
            },
            tbb::simple_partitioner());
    });
    run.cancelled = false;
    for (char f : finished)
        run.cancelled = run.cancelled || f == 0;
    if (!run.cancelled)
        run.chains = std::move(chains);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    return run;
}

}  // namespace joint
