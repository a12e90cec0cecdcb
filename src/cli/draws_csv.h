// The draws file: the main chains' states as CSV (the record's, kept when
// the draws were asked for), one row per draw, in the
// layout R's posterior package reads as a draws data frame and pandas reads
// as it is:
//
//   .chain,.iteration,.draw,rho
//   1,1,1,0.73912830543267489
//
// Chains count from 1, iterations from 1 within a chain, draws from 1 over
// all chains in chain order. Numbers have 17 significant digits (enough to
// give back the same double) with '.' whatever the regional settings; a
// value that is not finite is written NaN, Inf or -Inf, as R writes it.
#pragma once

#include <string>
#include <vector>

#include "engine/pair_record.h"

namespace cli {

std::string drawsCsv(const std::vector<engine::MainChainFacts>& chains);

// One number as the draws file writes it.
std::string drawText(double value);

}  // namespace cli
