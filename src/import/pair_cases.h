// The cases of one pair of items under pairwise deletion: those where both
// answers are present, with each item's codes taken over its whole column.
#pragma once

#include <cstdint>
#include <vector>

#include "import/item_coding.h"

namespace import {

struct PairCases {
    std::int32_t Kx = 0;
    std::int32_t Ky = 0;
    std::vector<std::int32_t> X;  // codes 1..Kx, file order
    std::vector<std::int32_t> Y;  // codes 1..Ky
    std::int32_t N() const { return static_cast<std::int32_t>(X.size()); }
};

PairCases pairCases(const Item& first, const Item& second);

}  // namespace import
