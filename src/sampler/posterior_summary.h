// The pooled draws of the main chains and the summary values read from them.
#pragma once

#include <memory>
#include <vector>

#include "sampler/mcmc_polychoric.h"

namespace MyMCMC {

// States 1..NSimu of every chain, chain after chain, sorted ascending.
std::vector<double> poolDraws(const std::vector<std::unique_ptr<MCMCPolyChoric>>& chains);

// The draw at position q of the sorted pool: index size * q, formed in
// double precision and cut toward zero.
double pooledQuantile(const std::vector<double>& pool, double q);

struct PosteriorSummary {
    double mean = 0.0;  // summed in index order, that is in ascending order of value
    double Q1 = 0.0;
    double Med = 0.0;
    double Q3 = 0.0;
    double L95 = 0.0;   // lower end of the 95% interval
    double U95 = 0.0;   // upper end
};

// Needs a non-empty sorted pool.
PosteriorSummary summarise(const std::vector<double>& pool);

}  // namespace MyMCMC
