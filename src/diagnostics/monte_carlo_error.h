// Effective sample sizes of quantiles and the Monte Carlo standard errors of
// the mean and of quantiles, as R's posterior package (1.4) computes them in
// ess_quantile, ess_tail, mcse_mean and mcse_quantile (Vehtari et al. 2021,
// sections 4.3 and 4.4).
#pragma once

#include <optional>

#include "diagnostics/draw_columns.h"

namespace diagnostics {

// ESS of the indicator "draw <= the p quantile of all draws", split chains;
// 0 <= p < 1.
std::optional<double> quantileEss(const Columns& chains, double p);

// The smaller of the ESS of the 5% and the 95% quantiles.
std::optional<double> tailEss(const Columns& chains);

// Sample standard deviation of all draws over the square root of the ESS of
// the split chains (not rank-normalised: the mean needs the raw draws).
std::optional<double> meanMcse(const Columns& chains);

// The standard deviation's error by the delta method from the ESS of the
// squared deviations from the mean of all draws (split chains), as
// posterior's mcse_sd: sqrt((mean(d^4) - mean(d^2)^2) / ess / mean(d^2) / 4).
std::optional<double> sdMcse(const Columns& chains);

// Half the distance between the order statistics that bound a central
// interval of one normal standard deviation (0.1586553 to 0.8413447) of the
// beta distribution of the p quantile's rank, Beta(ess p + 1, ess (1 - p) + 1).
std::optional<double> quantileMcse(const Columns& chains, double p);

}  // namespace diagnostics
