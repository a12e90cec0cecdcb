/*
 * Lists name and category count of the items strictly above the limit, in set order.
 */
#include "import/wide_items.h"

namespace import {

std::vector<WideItem> wideItems(const ItemSet& items)
{
    std::vector<WideItem> wide;
    for (const Item& item : items.items)
        if (item.K() > kMaxDefaultCategories)
            wide.push_back({item.name, item.K()});
    return wide;
}

}  // namespace import
