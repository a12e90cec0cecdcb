/*
 * Keeps each distinct cell once: push_back looks the cell up by hash, adds it to distinct_ only
 * when it is new, and appends its index to rows_. rehash rebuilds the lookup from distinct_ alone,
 * using the same slotOf probe. Once finish() has emptied the lookup, reading still works, because
 * it needs only rows_ and distinct_.
 */
#include "import/raw_table.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string_view>

#include "import/decimal_text.h"

namespace import {

namespace {

constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;

// Hashes the number's bits, as same() compares them, so that equal cells start at the same slot.
std::size_t hashOf(const RawCell& cell)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &cell.number, sizeof bits);
    const std::size_t h = std::hash<std::string_view>{}(cell.text);
    return h ^ (std::hash<std::uint64_t>{}(bits ^ static_cast<std::uint64_t>(cell.kind)) * 0x9E3779B97F4A7C15ull);
}

bool same(const RawCell& a, const RawCell& b)
{
    // Bits, not values: -0 and 0 are written differently.
    return a.kind == b.kind && std::memcmp(&a.number, &b.number, sizeof a.number) == 0 && a.text == b.text;
}

}  // namespace

std::size_t CellColumn::slotOf(const RawCell& cell) const
{
    // The mask needs a power-of-two table with a free slot, which push_back ensures before
    // searching.
    const std::size_t mask = lookup_.size() - 1;
    std::size_t slot = hashOf(cell) & mask;
    while (lookup_[slot] != kEmpty && !same(distinct_[lookup_[slot]], cell))
        slot = (slot + 1) & mask;
    return slot;
}

void CellColumn::rehash(std::size_t slots)
{
    lookup_.assign(slots, kEmpty);
    for (std::uint32_t k = 0; k < distinct_.size(); ++k)
        lookup_[slotOf(distinct_[k])] = k;
}

void CellColumn::push_back(RawCell cell)
{
    // At most half the slots in use, so that a search ends soon.
    if (2 * (distinct_.size() + 1) > lookup_.size())
        rehash(std::max<std::size_t>(16, std::bit_ceil(4 * (distinct_.size() + 1))));
    // Searched only after a possible rehash, which moves slots: the ninth distinct cell takes the
    // table from 16 to 64.
    const std::size_t slot = slotOf(cell);
    if (lookup_[slot] == kEmpty) {
        if (distinct_.size() == kEmpty)
            throw std::length_error("import::CellColumn: more distinct cells than a column can index");
        lookup_[slot] = static_cast<std::uint32_t>(distinct_.size());
        distinct_.push_back(std::move(cell));
    }
    rows_.push_back(lookup_[slot]);
}

void CellColumn::finish()
{
    std::vector<std::uint32_t>().swap(lookup_);
    rows_.shrink_to_fit();
}

}  // namespace import
