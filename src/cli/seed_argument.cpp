/*
 * Turns the text after --seed into a 32-bit number and words the messages about it, without any
 * state between calls.
 */
#include "cli/seed_argument.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace cli {

std::optional<std::uint32_t> parseSeed(const std::string& text)
{
    // from_chars alone would take a leading minus sign; a seed is digits.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Overflow is refused, not wrapped: 4294967296 sets ec to result_out_of_range. Zero parses but
    // is refused here, so "007" gives 7 and "000" gives nothing.
    if (ec != std::errc() || end != text.data() + text.size() || value == 0)
        return std::nullopt;
    return value;
}

UsageError seedMistake(const std::string& text)
{
    return {"--seed " + text + ": give the seed as a whole number from 1 to " + std::to_string(kLargestSeed)
            + ", such as 20250101"};
}

std::string seedNote(std::uint32_t seed)
{
    return "Random numbers from seed " + std::to_string(seed) + ".";
}

}  // namespace cli
