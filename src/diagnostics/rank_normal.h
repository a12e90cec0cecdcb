// Rank normalisation of draws (Vehtari et al. 2021, section 4.1): every draw
// replaced by the normal quantile of its fractional rank among all draws of
// all columns, so that the figures computed from them do not need a finite
// variance and do not change under monotone transforms of the draws.
#pragma once

#include "diagnostics/draw_columns.h"

namespace diagnostics {

// posterior's z_scale: average ranks for ties, offset c = 3/8 (Blom), the
// fractional rank (r - c) / (S - 2c + 1) of S draws in all.
Columns rankNormalised(const Columns& x);

// posterior's fold_draws: the distance of each draw from the median of all
// draws, which turns a difference in the chains' spread into one of location.
Columns folded(const Columns& x);

}  // namespace diagnostics
