// The joint posterior of a questionnaire's correlation matrix R: latent
// vectors z_i ~ N_p(0, R), item j's answer the category whose thresholds
// hold z_ij, the thresholds fixed (joint_data.h), R under the marginally
// uniform prior (correlation_target.h). Each sweep of a chain draws every
// latent value given the case's others, a normal truncated to its answer's
// interval (a missing answer untruncated: missing at random), then each
// element of R in turn by a Metropolis step on its conditional given the
// latent values, whose proposal scales are tuned in the warm-up and then
// fixed. Every R kept is positive definite.
//
// The thresholds stay fixed, so the latent values cannot be rescaled with
// an expanded covariance: a scaled z would leave its answer's interval, and
// an inverse-Wishart draw of the expanded covariance that ignores this does
// not leave the posterior invariant. The Metropolis step needs no such move.
//
// The chains run on streams of the generator 2^100 steps apart, side by
// side, and each sweep draws its cases' latent values in fixed blocks, each
// block on a stream of its own (latent_blocks.h), side by side too; a
// chain's draws depend only on its stream, never on the threads.
#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <vector>

#include "joint/joint_data.h"

namespace joint {

struct JointSettings {
    std::int32_t chains = 4;
    std::int32_t warmup = 1000;  // sweeps per chain, discarded
    std::int32_t kept = 1000;    // sweeps per chain, kept
    std::int32_t jobs = 0;       // threads; 0: all the processors
    // Metropolis passes over R's elements per sweep: each costs O(p^4) where
    // the latent draws cost O(n p^2), and together they bring R nearer to
    // a fresh draw given the latent values, which the chains mix by: on 20
    // binary items by 1,000 cases, 10 passes gave 3 times the effective
    // draws per second of one (bench/joint_vs_bayesm.sh).
    std::int32_t passes = 10;
    // A seed of the user's own from which every chain's generator starts
    // before its jumps (random/seed_state.h); none: the fixed seed.
    std::optional<std::uint32_t> seed = std::nullopt;
};

struct JointChain {
    std::vector<double> rho;            // kept x elements, (0,1), (0,2) ... (1,2) ... per sweep
    std::vector<double> minEigenvalue;  // the smallest eigenvalue of each kept R
    std::vector<double> alpha;          // the ordinal alpha of each kept R
    std::vector<std::int32_t> accepted; // per element, of its kept sweeps' steps
};

struct JointRun {
    std::vector<JointChain> chains;     // empty when cancelled
    bool cancelled = false;
    double seconds = 0.0;
};

// The stream of a chain: the generator's first state jumped ahead this many
// times by 2^100, past the streams the one-pair chains use.
inline constexpr std::int32_t kFirstJointStream = 16;

// Elements of p items: p (p - 1) / 2; the index of (i, j), i < j.
std::int32_t elementCount(std::int32_t p);
std::int32_t elementIndex(std::int32_t i, std::int32_t j, std::int32_t p);

// The ordinal alpha of Zumbo, Gadermann and Zeisser (2007) of a correlation
// matrix: p / (p - 1) (1 - p / sum of all its elements).
double ordinalAlpha(const std::vector<double>& r, std::int32_t p);

// `start` is a positive-definite correlation matrix, p x p row after row
// (start_matrix.h gives the usual one). A stop request ends the run within
// one sweep as cancelled, keeping nothing.
JointRun runJoint(const JointData& data, const std::vector<std::vector<double>>& thresholds,
                  const std::vector<double>& start, const JointSettings& settings, std::stop_token stop);

}  // namespace joint
