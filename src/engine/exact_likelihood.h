// The log posterior of rho under the flat prior at the data stage's fixed
// thresholds, sum over cells of n log P(rho), with its first two
// derivatives, from the bivariate normal routine of the exact method
// (numerics/bivariate_normal.h). The orthants at the table's corners are
// computed once per correlation and shared by the four cells that meet there.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/data_set.h"
#include "numerics/bivariate_normal.h"

namespace engine {

class ExactLikelihood {
public:
    // The counts of the data set's codes (or its table of counts) and its
    // thresholds; the data set must be consistent (at least two categories
    // each, codes within them).
    explicit ExactLikelihood(const DataSet& data);

    struct Value {
        double logPosterior = 0.0;
        double score = 0.0;      // d/d rho; 0 at |rho| = 1
        double curvature = 0.0;  // d2/d rho2; 0 at |rho| = 1
    };

    // -1 <= rho <= 1. Cells with cases whose probability is below 1e-308
    // count at 1e-308, as the chains count them.
    double logPosterior(double rho) const;
    // At rho = sin(theta), smooth in theta up to |rho| = 1 (BivariateNormal::atAngle).
    double logPosteriorAtAngle(double theta) const;
    Value withSlopes(double rho) const;

    // The Kx x Ky cell probabilities at rho, row after row.
    std::vector<double> cellProbabilities(double rho) const;

    std::int32_t Kx() const noexcept { return kx_; }
    std::int32_t Ky() const noexcept { return ky_; }
    const std::vector<std::int32_t>& counts() const noexcept { return counts_; }

private:
    double logPosterior(const cmmn::BivariateNormal& bvn) const;
    // Fills p with the probabilities of the cells that hold cases (all of
    // them with `all`).
    void probabilities(const cmmn::BivariateNormal& bvn, std::vector<double>& p, bool all) const;

    std::int32_t kx_ = 0;
    std::int32_t ky_ = 0;
    std::vector<std::int32_t> counts_;  // Kx x Ky, row after row
    std::vector<double> cx_;            // -inf, the Kx - 1 thresholds, +inf
    std::vector<double> cy_;
    std::vector<cmmn::BivariateNormal::Tails> tx_;  // their tails
    std::vector<cmmn::BivariateNormal::Tails> ty_;
};

}  // namespace engine
