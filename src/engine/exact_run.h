// The exact posterior of a data set from any front end: data that the chains
// would not take fail as they fail there, with the same Failure (and so the
// same sentence, texts::failureLine).
#pragma once

#include <variant>

#include "engine/analysis.h"
#include "engine/exact_posterior.h"

namespace engine {

std::variant<ExactPosterior, Failure> runExactPosterior(const DataSet& data);

// The figures a run of the chains summarises its pool by, here exact: the
// mean, the quartiles and the ends of the equal-tailed 95% interval.
MyMCMC::PosteriorSummary exactSummary(const ExactPosterior& posterior);

}  // namespace engine
