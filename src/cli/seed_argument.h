// --seed N, which both commands take: a seed of the user's own for the
// chains' random numbers, so that two runs with different seeds show how
// much the figures move from one run of the chains to another.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cli/usage_error.h"

namespace cli {

inline constexpr std::uint32_t kLargestSeed = 4294967295u;  // 2^32 - 1

// A seed as typed: decimal digits only, a whole number from 1 to 2^32 - 1;
// anything else is the mistake the message names.
std::optional<std::uint32_t> parseSeed(const std::string& text);
UsageError seedMistake(const std::string& text);

// The closing line that records a run's seed.
std::string seedNote(std::uint32_t seed);

}  // namespace cli
