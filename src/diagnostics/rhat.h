// The potential scale reduction factor R-hat of Vehtari, Gelman, Simpson,
// Carpenter and Buerkner (2021), "Rank-normalization, folding, and
// localization: an improved R-hat for assessing convergence of MCMC",
// Bayesian Analysis 16(2), as R's posterior package (1.4) computes it, and
// the bulk effective sample size of the same paper.
#pragma once

#include <optional>

#include "diagnostics/draw_columns.h"

namespace diagnostics {

// Gelman and Rubin's R-hat of the columns as they are (posterior's .rhat):
// sqrt(((n - 1) / n W + B / n) / W). Undefined when figureUndefined holds or
// the chains never moved within themselves (W = 0).
std::optional<double> basicRhat(const Columns& x);

// max(R-hat of the rank-normalised split chains, R-hat of the rank-normalised
// split folded chains); undefined when either is.
std::optional<double> rankNormalisedRhat(const Columns& chains);

// Effective sample size of the rank-normalised split chains.
std::optional<double> bulkEss(const Columns& chains);

// Both of the above from one rank normalisation of the split chains.
struct RankFigures {
    std::optional<double> rhat;
    std::optional<double> essBulk;
};
RankFigures rankFigures(const Columns& chains);

}  // namespace diagnostics
