// How the pairs of a matrix are split into shards that run on separate
// machines: by a cost count of each pair, so that the shards take about the
// same time, and deterministically, so that shard K of the same data always
// holds the same pairs (a shard that failed is simply run again).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "import/item_coding.h"

namespace matrix {

// The most shards a run is split into.
inline constexpr std::size_t kMaxShards = 1000000;

// A pair's cost in the count's own units: each likelihood evaluation of the
// chains computes every cell of its table, thousands of evaluations a pair,
// while its cases are only counted into the table once.
std::int64_t pairCost(std::int32_t Kx, std::int32_t Ky, std::int64_t cases);

// Every pair's cost, in pairIndex order, from the items' categories and the
// pair's complete cases.
std::vector<std::int64_t> pairCosts(const import::ItemSet& items);

// The pairs of each of `shards` shards, by pairIndex in ascending order. The
// costliest pair goes first, each to the shard with the least cost so far
// (the lowest-numbered of equals); pairs of equal cost in pairIndex order.
std::vector<std::vector<std::size_t>> planShards(const std::vector<std::int64_t>& costs, std::size_t shards);

}  // namespace matrix
