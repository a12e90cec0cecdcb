// Why a drawing pass has no curve, as the graph window tells it.
#pragma once

#include "engine/posterior_density.h"

namespace texts {

// "every density value on the grid is zero", "some density values on the
// grid are not finite numbers"; empty for DensityFault::none.
const char* densityFaultReason(engine::DensityFault fault);

}  // namespace texts
