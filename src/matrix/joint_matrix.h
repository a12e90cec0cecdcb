// A questionnaire's matrix under the joint model (joint/joint_sampler.h):
// the items' codes as the joint chains read them, and the chains' draws as
// the matrix's files write a run: each pair's row holds the marginal figures
// of its element of the joint posterior, with the pair's own
// maximum-likelihood fit from its complete cases as the pairwise rows have
// it; beside them the posteriors of the smallest eigenvalue and of the
// ordinal alpha of the chosen items as they are coded.
#pragma once

#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "matrix/matrix_run.h"
#include "import/item_coding.h"
#include "joint/item_refusal.h"
#include "joint/joint_sampler.h"

namespace matrix {

struct ScalarPosterior {
    double mean = 0.0;
    std::optional<double> sd;
    double q025 = 0.0;
    double q50 = 0.0;
    double q975 = 0.0;
    std::optional<double> rhat;
    std::optional<double> essBulk;
    std::optional<double> essTail;
};

struct JointMatrixRun {
    // The pairs, as the files write them; their rows keep no draws or
    // chains (elementChains reads an element's from `chains`).
    MatrixRun run;
    joint::JointRun chains;            // the draws of every element
    std::optional<ScalarPosterior> smallestEigenvalue;
    std::optional<ScalarPosterior> alpha;
    joint::JointSettings settings;
};

// Element e (of `elements`, joint::elementIndex) of each chain's kept
// matrices, chain after chain; and those chains' draws pooled, ascending.
std::vector<std::vector<double>> elementChains(const joint::JointRun& run, std::size_t e, std::size_t elements);
std::vector<double> pooledDraws(const std::vector<std::vector<double>>& chains);

// The chains' lengths of every front end's joint run: long enough for a
// bulk and tail ESS of 1,000 per element on a questionnaire of a few
// thousand cases.
joint::JointSettings defaultJointSettings();

// Why the joint model refuses the chosen items (too many items, or an item
// of one category); nothing when it takes them.
std::optional<joint::ItemRefusal> jointRefusal(const import::ItemSet& items);

// The codes of the chosen items, 0 where an answer is missing.
joint::JointData jointData(const import::ItemSet& items);

// Items of one category, or more than joint::kMaxJointItems, cannot be
// modelled jointly: the index of such an item, or nothing.
std::optional<std::size_t> singleCategoryItem(const import::ItemSet& items);

JointMatrixRun runJointMatrix(const import::ItemSet& items, const joint::JointSettings& settings,
                              std::stop_token stop);

}  // namespace matrix
