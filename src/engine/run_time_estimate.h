// How long an analysis will take, from the time of one likelihood
// evaluation of its own table: the time grows with the table's cells and
// with how the integrals behave at its thresholds, so the table's size alone
// says too little.
#pragma once

#include "engine/data_set.h"
#include "engine/settings.h"

namespace engine {

// Seconds that one log-likelihood evaluation of `data` takes here (at the
// Pearson correlation, kept inside (-1, 1)), evaluated as the chains do.
double secondsPerLikelihood(const DataSet& data, const Settings& settings = {});

// The likelihood evaluations of a whole run, one after the other on the
// calling thread's clock: two tuning chains (most runs need one or two) and
// one main chain's length (the four run side by side).
inline constexpr double kLikelihoodsPerRun = 2.0 * 2000 + 3000;

inline double estimatedRunSeconds(double secondsPerEvaluation)
{
    return secondsPerEvaluation * kLikelihoodsPerRun;
}

}  // namespace engine
