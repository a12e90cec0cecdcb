// The sentences for an estimation that broke off: where (the data, the
// tuning, a main chain, the main stage) and why, from the values an
// engine::Failure carries. The report's last line, the windows' message and
// the matrix's pair message are this one sentence.
#pragma once

#include <string>

#include "engine/analysis.h"
#include "platform/number_text.h"
#include "sampler/chain_fault.h"

namespace texts {

// "The estimation failed: <where>: <why>", the chain numbered in the user's
// notation: "The estimation failed: Main MCMC-2: out of memory".
std::string failureLine(const engine::Failure& f, const platform::RegionalSymbols& symbols);

// Why, without where: "a category code lies outside its range".
std::string dataFaultText(engine::DataFault fault);
std::string chainFaultText(const MyMCMC::ChainFault& fault, const platform::RegionalSymbols& symbols);

}  // namespace texts
