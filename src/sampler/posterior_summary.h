// The pooled draws of the main chains and the summary lines of the report.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sampler/mcmc_polychoric.h"

namespace MyMCMC {

// Writes states 1..NSimu of every chain into cmmn::smpls_rho, chain after
// chain, sets cmmn::n_smpls and sorts the pool ascending.
void poolDraws(const std::vector<std::unique_ptr<MCMCPolyChoric>>& chains);

// The draw at position q of the sorted pool: index n_smpls * q, formed in
// double precision and cut toward zero.
double pooledQuantile(double q);

// The five report lines of the posterior summary (the first one empty), all
// numbers with five decimals in the user's regional format.
std::vector<std::string> summaryLines();

}  // namespace MyMCMC
