// The estimation by the exact method, as the command line runs it: the
// exact posterior of the data the data stage made, its report lines, its
// draws laid out as the four main chains, its diagnostics and the picture's
// pass. It takes milliseconds, so it shows no progress and is not stopped.
#pragma once

#include <cstdint>
#include <optional>

#include "cli/estimation.h"
#include "diagnostics/diagnostics.h"
#include "engine/data_set.h"
#include "engine/posterior_density.h"

namespace cli {

struct ExactEstimation {
    EstimationOutcome outcome;  // completed or failed; no tuning cycles
    double mode = 0.0;          // the MAP and the ML estimate
    engine::diagnostics::Diagnostics diagnostics;
    distri::DensityPass pass;   // the exact density framed as the draws' pass would be
};

// The seed chooses the draws' streams, as it chooses the chains'.
ExactEstimation estimateExactly(const engine::DataSet& data, std::optional<std::uint32_t> seed);

}  // namespace cli
