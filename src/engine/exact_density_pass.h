// The graph window's pass of a posterior known exactly: the density itself
// on the graph's grid of 2001 points, with the exact mode, mean, quartiles
// and 95% interval, where a pass over draws has a kernel estimate and the
// draws' figures. There is no bandwidth (kw is 0).
#pragma once

#include "engine/exact_posterior.h"
#include "engine/posterior_density.h"

namespace distri {

// The probability left out beyond each end of the grid (before its ends are
// rounded outwards to a tenth as a pass over draws rounds its extremes).
inline constexpr double kExactGridTail = 1e-6;

DensityPass exactDensityPass(const engine::ExactPosterior& posterior);

}  // namespace distri
