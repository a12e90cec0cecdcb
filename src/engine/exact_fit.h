// The check of the bivariate normal model for the exact method: the mode as
// the maximum-likelihood estimate, its standard error from the curvature,
// and G2 with its p-value and expected counts at the exact method's own cell
// probabilities (they can differ from the chains' in the last digits).
#pragma once

#include "engine/data_set.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/model_fit.h"
#include "engine/exact_posterior.h"

namespace engine {

diagnostics::ModelFit exactModelFit(const DataSet& data, const ExactPosterior& posterior);

// The diagnostics the exact method has: mean, sd, HPD interval, the model
// check and its warnings; no chains, so no R-hat, ESS or Monte Carlo errors.
diagnostics::Diagnostics exactDiagnostics(const DataSet& data, const ExactPosterior& posterior);

}  // namespace engine
