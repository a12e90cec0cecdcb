// The answers of a questionnaire as the joint model reads them: one column of
// codes per item, 1..K for an answer and 0 where it is missing, and each
// item's thresholds, fixed before sampling from that item's observed answers
// (the two-step method: the normal quantiles of its cumulative proportions).
#pragma once

#include <cstdint>
#include <vector>

namespace joint {

// The most items the joint model takes: its sweep costs grow with the
// fourth power of the items, and beyond this the pairwise model is the one to use.
inline constexpr std::int32_t kMaxJointItems = 200;

struct JointData {
    std::int32_t cases = 0;
    std::vector<std::int32_t> categories;          // K of each item, at least 2
    std::vector<std::vector<std::int32_t>> codes;  // per item, per case: 1..K or 0
    std::int32_t items() const { return static_cast<std::int32_t>(categories.size()); }
};

// K - 1 ascending thresholds per item. Every category of an item must be
// observed and codes must lie in 0..K (std::invalid_argument otherwise).
std::vector<std::vector<double>> observedThresholds(const JointData& data);

}  // namespace joint
