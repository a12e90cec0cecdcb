// The exact posterior as the graph draws a pass: its density on the grid of
// a frame chosen as for the chains' draws (the smallest and largest draw
// rounded out to tenths), the grid point of the highest density as the MAP
// point, and the exact figures. There is no bandwidth: kw is 0.
#pragma once

#include "engine/exact_posterior.h"
#include "engine/posterior_density.h"

namespace engine {

// `smallest` and `largest` are the ends of the draws the frame is to hold.
engine::DensityPass exactDensityPass(const ExactPosterior& posterior, double smallest, double largest);

}  // namespace engine
