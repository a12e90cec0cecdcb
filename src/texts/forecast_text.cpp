/*
 * Builds the announcement of a long run: forecastText lists the wide items, then adds the time
 * from durationText and the thread count.
 */
#include "texts/forecast_text.h"

#include <cmath>

namespace texts {

namespace {

std::string number(double v, int decimals, const platform::RegionalSymbols& symbols)
{
    return platform::formatFixed(v, decimals, symbols);
}

}  // namespace

// The limits keep each plural right after rounding: 1.5 seconds rounds to 2 seconds, 90 seconds
// are 1.5 minutes and round to 2, and 5400 seconds read as 1.5 hours.
std::string durationText(double seconds, const platform::RegionalSymbols& symbols)
{
    if (seconds < 1.5)
        return "about 1 second";
    if (seconds < 90.0)
        return "about " + number(std::round(seconds), 0, symbols) + " seconds";
    if (seconds < 5400.0)
        return "about " + number(std::round(seconds / 60.0), 0, symbols) + " minutes";
    return "about " + number(seconds / 3600.0, 1, symbols) + " hours";
}

std::string forecastText(const std::vector<import::WideItem>& wide, double seconds, int threads,
                         const platform::RegionalSymbols& symbols)
{
    std::string items;
    // The last of several items gets " and ", those between a comma: "a (..), b (..) and c (..)".
    // The list is expected to hold at least one item.
    for (std::size_t k = 0; k < wide.size(); ++k)
        items += (k == 0 ? "" : k + 1 == wide.size() ? " and " : ", ") + wide[k].name + " ("
                 + platform::formatInteger(wide[k].categories, symbols) + " categories)";
    const bool one = wide.size() == 1;
    return "The chosen " + std::string(one ? "item " : "items ") + items + (one ? " has" : " have")
           + " more categories than an answer scale's "
           + platform::formatInteger(import::kMaxDefaultCategories, symbols) + ": the run will take "
           + durationText(seconds, symbols) + " on " + platform::formatInteger(threads, symbols)
           + (threads == 1 ? " thread." : " threads.");
}

}  // namespace texts
