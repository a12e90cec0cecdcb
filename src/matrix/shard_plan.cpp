#include "matrix/shard_plan.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <queue>
#include <stdexcept>
#include <utility>

namespace matrix {

namespace {

constexpr std::int64_t kCellWeight = 1000;

// Rows where the item has an answer, 64 to a word: the complete cases of a
// pair are the bits both items share (two million pairs of a bank count in
// well under a second).
std::vector<std::uint64_t> answered(const import::Item& item)
{
    std::vector<std::uint64_t> bits((item.codes.size() + 63) / 64, 0);
    for (std::size_t r = 0; r < item.codes.size(); ++r)
        if (item.codes[r] != 0)
            bits[r / 64] |= std::uint64_t{1} << (r % 64);
    return bits;
}

}  // namespace

std::int64_t pairCost(std::int32_t Kx, std::int32_t Ky, std::int64_t cases)
{
    return static_cast<std::int64_t>(Kx) * Ky * kCellWeight + cases;
}

std::vector<std::int64_t> pairCosts(const import::ItemSet& items)
{
    std::vector<std::vector<std::uint64_t>> bits;
    for (const import::Item& item : items.items)
        bits.push_back(answered(item));
    std::vector<std::int64_t> costs;
    const std::size_t n = items.items.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            std::int64_t cases = 0;
            for (std::size_t w = 0; w < bits[i].size() && w < bits[j].size(); ++w)
                cases += std::popcount(bits[i][w] & bits[j][w]);
            costs.push_back(pairCost(items.items[i].K(), items.items[j].K(), cases));
        }
    return costs;
}

std::vector<std::vector<std::size_t>> planShards(const std::vector<std::int64_t>& costs, std::size_t shards)
{
    if (shards < 1 || shards > kMaxShards)
        throw std::invalid_argument("planShards: the number of shards is out of range");
    std::vector<std::size_t> order(costs.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return costs[a] > costs[b]; });
    // The least loaded shard on top; of equal loads the lowest number.
    using Load = std::pair<std::int64_t, std::size_t>;
    std::priority_queue<Load, std::vector<Load>, std::greater<Load>> loads;
    for (std::size_t s = 0; s < shards; ++s)
        loads.push({0, s});
    std::vector<std::vector<std::size_t>> plan(shards);
    for (std::size_t k : order) {
        auto [load, s] = loads.top();
        loads.pop();
        plan[s].push_back(k);
        loads.push({load + costs[k], s});
    }
    for (auto& pairs : plan)
        std::sort(pairs.begin(), pairs.end());
    return plan;
}

}  // namespace matrix
