/*
 * Reduces a pair's warnings to one mark, in which a single "!" outweighs any number of "°".
 */
#include "windows/pair_mark.h"

#include <algorithm>

namespace windows {

std::string warningMark(const diagnostics::Warning& warning)
{
    return warning.kind == diagnostics::WarningKind::ExpectedCountsLow ? "°" : "!";
}

std::string pairMark(const std::vector<diagnostics::Warning>& warnings)
{
    // all_of is true for an empty list, which would otherwise get "°".
    if (warnings.empty())
        return "";
    const bool onlyTheTest =
        std::all_of(warnings.begin(), warnings.end(), [](const auto& w) { return warningMark(w) == "°"; });
    return onlyTheTest ? " °" : " !";
}

}  // namespace windows
