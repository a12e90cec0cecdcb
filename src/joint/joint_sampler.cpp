#include "joint/joint_sampler.h"

#include "joint/correlation_target.h"
#include "joint/element_step.h"
#include "numerics/exp_log.h"
#include "random/rnp2to191.h"
#include "random/truncated_normal.h"

#include <Eigen/Eigenvalues>

#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <thread>

namespace joint {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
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
          rn_(seed ? rnp2to191::RNP2to191(*seed) : rnp2to191::RNP2to191()), r_(start),
          z_(static_cast<std::size_t>(n_) * p_, 0.0),
          a_(static_cast<std::size_t>(p_) * p_, 0.0), logStep_(elementCount(p_), 0.0)
    {
        accepted.assign(logStep_.size(), 0);
        for (std::int32_t s = 0; s < stream; ++s)
            rn_.Jump2toj(100);
        for (std::int32_t j = 0; j < p_; ++j) {
            lower_.emplace_back(data.categories[j] + 1, -kInf);
            upper_.emplace_back(data.categories[j] + 1, kInf);
            for (std::int32_t k = 1; k <= data.categories[j]; ++k) {
                if (k > 1)
                    lower_[j][k] = thresholds[j][k - 2];
                if (k < data.categories[j])
                    upper_[j][k] = thresholds[j][k - 1];
            }
        }
        // The latent values start at their answers' intervals, independently.
        for (std::int32_t i = 0; i < n_; ++i)
            for (std::int32_t j = 0; j < p_; ++j) {
                const std::int32_t code = data.codes[j][i];
                z_[i * p_ + j] = code == 0 ? rn_.normal() : rnp2to191::truncatedNormal(rn_, lower_[j][code], upper_[j][code]);
            }
        // A latent correlation given the latent values has a spread of about 1 / sqrt(n).
        const double step = cmmn::myLog(1.0 / std::sqrt(static_cast<double>(n_)));
        for (double& s : logStep_)
            s = step;
    }

    // False when a stop was requested part of the way: the sweep is left
    // unfinished, and the run keeps nothing.
    bool sweep(std::int32_t index, bool warmup, const std::stop_token& stop)
    {
        if (!drawLatent(stop))
            return false;
        crossProduct();
        for (std::int32_t pass = 0; pass < passes_; ++pass)
            if (!drawCorrelations(index, warmup, stop))
                return false;
        return true;
    }

    const std::vector<double>& r() const { return r_; }
    void setPasses(std::int32_t passes) { passes_ = passes; }
    std::vector<std::int32_t> accepted;  // per element, after the warm-up

private:
    // A sweep of many cases and items takes longer than a second: the stop
    // is looked at every kLatentCasesPerStopCheck cases and every row of R.
    static constexpr std::int32_t kLatentCasesPerStopCheck = 256;

    bool drawLatent(const std::stop_token& stop)
    {
        const auto l = choleskyFactor(r_, p_);
        if (!l)
            throw std::logic_error("joint chain: R left the positive-definite matrices");
        // Recomputed each sweep, so that rounding in the rank-two steps does not add up.
        q_ = inverseFromFactor(*l, p_);
        const std::vector<double>& q = q_;
        std::vector<double> sd(p_);
        for (std::int32_t j = 0; j < p_; ++j)
            sd[j] = std::sqrt(1.0 / q[j * p_ + j]);
        for (std::int32_t i = 0; i < n_; ++i) {
            if (i % kLatentCasesPerStopCheck == 0 && stop.stop_requested())
                return false;
            double* z = &z_[static_cast<std::size_t>(i) * p_];
            for (std::int32_t j = 0; j < p_; ++j) {
                double s = 0.0;
                for (std::int32_t k = 0; k < p_; ++k)
                    if (k != j)
                        s += q[j * p_ + k] * z[k];
                const double mean = -s / q[j * p_ + j];
                const std::int32_t code = data_.codes[j][i];
                if (code == 0) {
                    z[j] = mean + sd[j] * rn_.normal();
                } else {
                    const double lo = (lower_[j][code] - mean) / sd[j];
                    const double hi = (upper_[j][code] - mean) / sd[j];
                    z[j] = mean + sd[j] * rnp2to191::truncatedNormal(rn_, lo, hi);
                }
            }
        }
        return true;
    }

    void crossProduct()
    {
        for (std::int32_t j = 0; j < p_; ++j)
            for (std::int32_t k = 0; k <= j; ++k) {
                double s = 0.0;
                for (std::int32_t i = 0; i < n_; ++i)
                    s += z_[static_cast<std::size_t>(i) * p_ + j] * z_[static_cast<std::size_t>(i) * p_ + k];
                a_[j * p_ + k] = s;
                a_[k * p_ + j] = s;
            }
    }

    // Each element in turn, with R^-1 kept up to date by the rank-two step.
    bool drawCorrelations(std::int32_t index, bool warmup, const std::stop_token& stop)
    {
        for (std::int32_t i = 0; i < p_; ++i) {
            if (stop.stop_requested())
                return false;
            for (std::int32_t j = i + 1; j < p_; ++j) {
                const std::int32_t e = elementIndex(i, j, p_);
                const double value = r_[i * p_ + j] + cmmn::myExp(logStep_[e]) * rn_.normal();
                bool accept = false;
                if (value > -1.0 && value < 1.0) {
                    const auto step = elementStep(q_, a_, n_, p_, i, j, value - r_[i * p_ + j]);
                    // One uniform per proposal inside (-1, 1), whatever the outcome.
                    const double u = rn_.uni();
                    if (step && cmmn::myLog(u) < step->logDifference) {
                        accept = true;
                        applyElementStep(q_, p_, i, j, *step);
                        r_[i * p_ + j] = value;
                        r_[j * p_ + i] = value;
                    }
                }
                if (warmup) {
                    // A Robbins-Monro step towards the target rate, decaying so
                    // that the scales settle; they are fixed after the warm-up.
                    const double gain = 1.0 / std::sqrt(static_cast<double>(index) + 1.0);
                    logStep_[e] += gain * ((accept ? 1.0 : 0.0) - kTargetAcceptance);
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
    std::vector<std::vector<double>> lower_;  // per item, per code 1..K
    std::vector<std::vector<double>> upper_;
    std::vector<double> r_;
    std::vector<double> z_;  // case after case, p values each
    std::vector<double> a_;  // Z'Z
    std::vector<double> q_;  // R^-1
    std::int32_t passes_ = 1;
    std::vector<double> logStep_;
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
    std::vector<std::exception_ptr> failures(settings.chains);
    const std::int32_t threads = settings.jobs > 0 ? std::min(settings.jobs, settings.chains) : settings.chains;
    // Chain c runs on thread c mod threads; which thread runs it never changes its bits.
    {
        std::vector<std::jthread> workers;
        for (std::int32_t t = 0; t < threads; ++t)
            workers.emplace_back([&, t] {
                for (std::int32_t c = t; c < settings.chains; c += threads) {
                    try {
                        finished[c] = runChain(data, thresholds, start, settings, c, stop, chains[c]) ? 1 : 0;
                    } catch (...) {
                        failures[c] = std::current_exception();
                    }
                }
            });
    }
    for (const auto& f : failures)
        if (f)
            std::rethrow_exception(f);
    run.cancelled = false;
    for (char f : finished)
        run.cancelled = run.cancelled || f == 0;
    if (!run.cancelled)
        run.chains = std::move(chains);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    return run;
}

}  // namespace joint
