// The latent values of a chain, drawn in fixed blocks of cases. Each block
// has a stream of its own, the chain's stream jumped ahead by (block + 1)
// times 2^70 steps, and keeps its share of the cross-product matrix Z'Z;
// the chain adds the shares in block order. The blocks are set by the data
// alone, so the blocks can be drawn side by side on any number of threads
// and the bits stay the same.
#pragma once

#include <cstdint>
#include <vector>

#include "joint/joint_data.h"
#include "random/rnp2to191.h"

namespace joint {

// At least 64 cases per block, and at least as many as items, so that the
// blocks' shares of Z'Z take no more memory than the latent values.
std::int32_t casesPerBlock(std::int32_t items);

// Each item's answer intervals on its latent scale, per code 1..K
// (index 0 unused: a missing answer is untruncated).
struct AnswerIntervals {
    std::vector<std::vector<double>> lower;
    std::vector<std::vector<double>> upper;
};

AnswerIntervals answerIntervals(const JointData& data, const std::vector<std::vector<double>>& thresholds);

// Item j given the case's others under R (Q = R^-1): a normal of mean
// sum_k coef_jk z_k (coef_jj = 0) and standard deviation sd_j.
struct Conditionals {
    std::vector<double> coef;  // p x p, row after row
    std::vector<double> sd;
};

Conditionals conditionals(const std::vector<double>& q, std::int32_t p);

class LatentBlock {
public:
    // Cases first..end-1; rn is the block's stream.
    LatentBlock(std::int32_t first, std::int32_t end, std::int32_t items, const rnp2to191::RNP2to191& rn);

    // The first values: each in its answer's interval, independently.
    void start(const JointData& data, const AnswerIntervals& intervals, std::vector<double>& z);

    // Every latent value of the block's cases given the case's others, case
    // by case and item by item, then the block's share of Z'Z.
    void draw(const JointData& data, const AnswerIntervals& intervals, const Conditionals& given,
              std::vector<double>& z);

    // The block's share of Z'Z, its lower triangle row after row.
    const std::vector<double>& crossProduct() const { return a_; }

private:
    std::int32_t first_;
    std::int32_t end_;
    std::int32_t p_;
    rnp2to191::RNP2to191 rn_;
    std::vector<double> a_;
};

// The blocks of a chain whose stream is `chain`.
std::vector<LatentBlock> latentBlocks(std::int32_t cases, std::int32_t items, const rnp2to191::RNP2to191& chain);

}  // namespace joint
