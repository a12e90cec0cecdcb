// Effective sample size of several chains by Geyer's initial monotone
// sequence, with the multi-chain variance estimate of Vehtari, Gelman,
// Simpson, Carpenter and Buerkner (2021), written step by step as R's
// posterior package (version 1.4) computes it in .ess.
#pragma once

#include <optional>

#include "diagnostics/draw_columns.h"

namespace diagnostics {

// Undefined (no value) with fewer than three draws per column, or when
// figureUndefined holds. The columns are used as they are: split them first
// for the split figure.
std::optional<double> effectiveSampleSize(const Columns& x);

}  // namespace diagnostics
