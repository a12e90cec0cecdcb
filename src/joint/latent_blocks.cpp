/*
 * Turns the thresholds and the current R^-1 into draws of the latent values, one contiguous range
 * of cases at a time. The bounds per code are worked out once per chain, the regression weights
 * anew in each sweep. start must fill z before the first draw, because draw conditions a value on
 * whatever its row of z holds. Blocks share z but write disjoint rows of it, and keep their
 * generator and cross-products to themselves, so they can run at the same time.
 */
#include "joint/latent_blocks.h"

#include "random/truncated_normal.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace joint {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::int32_t kMinCasesPerBlock = 64;
// A block draws a few uniforms per latent value and sweep, far fewer than
// 2^70 in any run, so the blocks' streams never overlap.
constexpr std::int32_t kBlockStreamJump = 70;

}  // namespace

std::int32_t casesPerBlock(std::int32_t items) { return std::max(kMinCasesPerBlock, items); }

AnswerIntervals answerIntervals(const JointData& data, const std::vector<std::vector<double>>& thresholds)
{
    // With K = 3 and thresholds -0.5 and 0.8, code 1 gets (-inf, -0.5), code 2 (-0.5, 0.8) and
    // code 3 (0.8, inf).
    AnswerIntervals out;
    for (std::int32_t j = 0; j < data.items(); ++j) {
        const std::int32_t K = data.categories[j];
        out.lower.emplace_back(K + 1, -kInf);
        out.upper.emplace_back(K + 1, kInf);
        for (std::int32_t k = 1; k <= K; ++k) {
            if (k > 1)
                out.lower[j][k] = thresholds[j][k - 2];
            if (k < K)
                out.upper[j][k] = thresholds[j][k - 1];
        }
    }
    return out;
}

Conditionals conditionals(const std::vector<double>& q, std::int32_t p)
{
    // Row j of Q over -q_jj gives the weights, and 1 / q_jj the variance. For two items correlated
    // 0.6, q_jj = 1.5625 and q_jk = -0.9375, so the weight is 0.6 and the sd 0.8.
    Conditionals out{std::vector<double>(static_cast<std::size_t>(p) * p, 0.0), std::vector<double>(p)};
    for (std::int32_t j = 0; j < p; ++j) {
        const double qjj = q[j * p + j];
        out.sd[j] = std::sqrt(1.0 / qjj);
        for (std::int32_t k = 0; k < p; ++k)
            if (k != j)
                out.coef[j * p + k] = -q[j * p + k] / qjj;
    }
    return out;
}

LatentBlock::LatentBlock(std::int32_t first, std::int32_t end, std::int32_t items, const rnp2to191::RNP2to191& rn)
    : first_(first), end_(end), p_(items), rn_(rn), a_(static_cast<std::size_t>(items) * (items + 1) / 2, 0.0)
{
}

void LatentBlock::start(const JointData& data, const AnswerIntervals& intervals, std::vector<double>& z)
{
    for (std::int32_t i = first_; i < end_; ++i)
        for (std::int32_t j = 0; j < p_; ++j) {
            const std::int32_t code = data.codes[j][i];
            z[static_cast<std::size_t>(i) * p_ + j] =
                code == 0 ? rn_.normal()
                          : rnp2to191::truncatedNormal(rn_, intervals.lower[j][code], intervals.upper[j][code]);
        }
}

void LatentBlock::draw(const JointData& data, const AnswerIntervals& intervals, const Conditionals& given,
                       std::vector<double>& z)
{
    // The share belongs to one sweep; without the reset it would add up over sweeps.
    std::fill(a_.begin(), a_.end(), 0.0);
    for (std::int32_t i = first_; i < end_; ++i) {
        double* x = &z[static_cast<std::size_t>(i) * p_];
        for (std::int32_t j = 0; j < p_; ++j) {
            const double* coef = &given.coef[static_cast<std::size_t>(j) * p_];
            // A Gibbs step: values before j are already this sweep's, those after j still the last
            // one's.
            double s = 0.0;
            for (std::int32_t k = 0; k < j; ++k)
                s += coef[k] * x[k];
            for (std::int32_t k = j + 1; k < p_; ++k)
                s += coef[k] * x[k];
            const double sd = given.sd[j];
            const std::int32_t code = data.codes[j][i];
            if (code == 0) {
                x[j] = s + sd * rn_.normal();
            } else {
                // The bounds move to the standard normal's scale: with s = 0.5 and sd = 0.8, the
                // interval (-0.5, 0.9) becomes (-1.25, 0.5). Infinite bounds stay infinite.
                const double lo = (intervals.lower[j][code] - s) / sd;
                const double hi = (intervals.upper[j][code] - s) / sd;
                x[j] = s + sd * rnp2to191::truncatedNormal(rn_, lo, hi);
            }
        }
        double* a = a_.data();
        // Done once the row is complete, in the order (0,0), (1,0), (1,1) ... in which the chain
        // unpacks the sum.
        for (std::int32_t j = 0; j < p_; ++j)
            for (std::int32_t k = 0; k <= j; ++k)
                *a++ += x[j] * x[k];
    }
}

std::vector<LatentBlock> latentBlocks(std::int32_t cases, std::int32_t items, const rnp2to191::RNP2to191& chain)
{
    const std::int32_t size = casesPerBlock(items);
    std::vector<LatentBlock> blocks;
    rnp2to191::RNP2to191 rn = chain;
    for (std::int64_t first = 0; first < cases; first += size) {
        // Jumping before the first block too keeps block 0 off the chain's own stream, which draws
        // R's steps.
        rn.Jump2toj(kBlockStreamJump);
        const auto end = static_cast<std::int32_t>(std::min<std::int64_t>(cases, first + size));
        blocks.emplace_back(static_cast<std::int32_t>(first), end, items, rn);
    }
    return blocks;
}

}  // namespace joint
