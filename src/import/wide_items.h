// The chosen items beyond an answer scale's size (an age, a score with
// dozens of values): their pairs' tables cost far more than an answer
// scale's, so a run of them is timed and told before it starts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "import/item_coding.h"

namespace import {

struct WideItem {
    std::string name;
    std::int32_t categories = 0;
};

// The items with more categories than kMaxDefaultCategories, in their
// order: a run with none needs no forecast.
std::vector<WideItem> wideItems(const ItemSet& items);

}  // namespace import
