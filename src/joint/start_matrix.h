// Where the joint chains start: each pair's two-step maximum-likelihood
// correlation from its complete cases at the items' thresholds, the matrix
// of them made positive definite (eigenvalues raised to a floor, then
// rescaled to unit diagonal), so that every chain starts inside the space
// it samples.
#pragma once

#include <vector>

#include "joint/joint_data.h"

namespace joint {

// The eigenvalue floor before rescaling.
inline constexpr double kStartEigenvalueFloor = 0.05;

// p x p, row after row. A pair without a complete case starts at 0.
std::vector<double> startMatrix(const JointData& data, const std::vector<std::vector<double>>& thresholds);

// The pairwise matrix made positive definite as above.
std::vector<double> positiveDefinite(const std::vector<double>& r, int p);

}  // namespace joint
