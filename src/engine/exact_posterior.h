// The posterior of rho computed exactly, without chains. The thresholds are
// fixed from the margins by the data stage, so under the flat prior the
// posterior is one-dimensional, proportional to prod P_ij(rho)^n_ij on
// (-1, 1). Its mode (the two-step maximum-likelihood estimate) is a root of
// the score; the mass lies where the log posterior is within 40 of its
// maximum (or up to the ends); there exp(log posterior - maximum) is
// interpolated by Chebyshev pieces halved until they meet 1e-13, and every
// figure comes from those pieces: moments, quantiles by inverting the
// cumulative distribution, the HPD interval as a level set of the density.
// The pieces are in theta = asin(rho): the cell probabilities are smooth
// functions of theta up to rho = +-1, while in rho a posterior piled against
// an end has a square-root cusp there that no polynomial follows.
#pragma once

#include <optional>
#include <vector>

#include "engine/data_set.h"
#include "numerics/chebyshev_pieces.h"

namespace engine {

// The correlations nearest to -1 and 1 at which the posterior is evaluated;
// the mass beyond them is below 1e-15 of its largest density.
inline constexpr double kExactEdge = 1.0 - 1e-15;

struct ExactPosterior {
    double mode = 0.0;          // the MAP and the maximum-likelihood estimate
    bool modeAtEdge = false;    // the maximum lies at -kExactEdge or kExactEdge
    std::optional<double> mlSe; // 1 / sqrt(-curvature) at an inner mode
    double logMaximum = 0.0;    // the log posterior at the mode
    double mean = 0.0;
    double sd = 0.0;
    double q025 = 0.0;
    double q25 = 0.0;
    double q50 = 0.0;
    double q75 = 0.0;
    double q975 = 0.0;
    double hpdLower = 0.0;      // the shortest interval of 95%: density equal at both ends
    double hpdUpper = 0.0;
    int evaluations = 0;        // of the log posterior, all steps together

    // exp(log posterior - logMaximum) at rho = sin(theta), on the bracket in
    // theta; weight 0 is cos(theta) (d rho = cos(theta) d theta), 1 and 2
    // that times (rho - mode) and (rho - mode)^2.
    cmmn::ChebyshevPieces pieces;

    double lower() const;  // the bracket in rho
    double upper() const;
    // The normalised density; 0 outside the bracket.
    double density(double rho) const;
    // The posterior probability below rho, and the rho with probability p below it.
    double distribution(double rho) const;
    double quantile(double p) const;
};

// Needs a consistent data set (as the chains do: engine::Analysis refuses
// the others); std::invalid_argument otherwise.
ExactPosterior computeExactPosterior(const DataSet& data);

}  // namespace engine
