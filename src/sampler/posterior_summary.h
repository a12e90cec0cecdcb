// The pooled draws of the main chains and the summary values read from them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "sampler/mcmc_polychoric.h"

namespace MyMCMC {

// States 1..NSimu of every chain, chain after chain, sorted ascending.
std::vector<double> poolDraws(const std::vector<std::unique_ptr<MCMCPolyChoric>>& chains);

// Index of the draw at position q of n sorted draws: n * q in double
// precision, cut toward zero. The pooled summary and the graph window's
// figures both read their quantiles through it.
std::int32_t drawIndex(std::int32_t n, double q);

// Mean of n draws summed in index order from 0.0.
double drawMean(const double* s, std::int32_t n);

// The draw at position q of the sorted pool: pool[drawIndex(size, q)].
double pooledQuantile(const std::vector<double>& pool, double q);

struct PosteriorSummary {
    double mean = 0.0;  // summed in index order, that is in ascending order of value
    double Q1 = 0.0;
    double Med = 0.0;
    double Q3 = 0.0;
    double L95 = 0.0;   // lower end of the 95% interval
    double U95 = 0.0;   // upper end
};

// Needs n >= 1 draws in ascending order.
PosteriorSummary summariseSorted(const double* s, std::int32_t n);

// Needs a non-empty sorted pool.
PosteriorSummary summarise(const std::vector<double>& pool);

}  // namespace MyMCMC
