// Independent draws from the exact posterior, laid out as the four main
// chains' states, so that whatever reads the chains' draws (the draws file,
// the trace and density pictures, a draws data frame) reads these as well.
// Chain c (0-based) takes the uniforms of the stream main chain c would use
// for the same seed, the generator jumped (c + 1) x 2^100 steps from its
// start, and turns each into the exact quantile at it: the inverse of the
// cumulative distribution, so the draws are independent, and the same bits
// on every thread and platform.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/exact_posterior.h"

namespace engine {

// MyMCMC::kMainChains lists of MyMCMC::kMainIterations draws, by chain
// number, each in the order of its stream; `seed` as Settings::seed.
std::vector<std::vector<double>> exactDraws(const ExactPosterior& posterior, std::optional<std::uint32_t> seed);

}  // namespace engine
