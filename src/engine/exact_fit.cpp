/*
 * Fills the diagnostics structures from a posterior already computed, evaluating the likelihood
 * once more only for the cell probabilities at the mode.
 */
#include "engine/exact_fit.h"

#include "engine/exact_likelihood.h"

namespace engine {

diagnostics::ModelFit exactModelFit(const DataSet& data, const ExactPosterior& posterior)
{
    const ExactLikelihood like(data);
    diagnostics::ModelFit fit;
    fit.estimate = posterior.mode;
    fit.atBoundary = posterior.modeAtEdge;
    fit.se = posterior.mlSe;
    const std::vector<double> P = like.cellProbabilities(posterior.mode);
    // The counts come from like, so cases and a ready table take one path.
    const diagnostics::TableData table{data.Kx, data.Ky, like.counts(), data.Cx, data.Cy};
    diagnostics::fitAtProbabilities(table, P, fit);
    return fit;
}

diagnostics::Diagnostics exactDiagnostics(const DataSet& data, const ExactPosterior& posterior)
{
    diagnostics::Diagnostics d;
    d.mean = posterior.mean;
    d.sd = posterior.sd;
    d.hpd = diagnostics::Interval{posterior.hpdLower, posterior.hpdUpper};
    d.fit = exactModelFit(data, posterior);
    // Derived from d.fit, which must be filled first.
    d.warnings = diagnostics::fitWarnings(d.fit);
    return d;
}

}  // namespace engine
