/*
 * Reduces a pair's warning list to the suffix shown after its mean, leading space included, with
 * any mixed list getting the heavier mark.
 */
#include "windows/pair_mark.h"

#include <algorithm>

namespace windows {

std::string pairMark(const std::vector<engine::diagnostics::Warning>& warnings)
{
    using engine::diagnostics::WarningKind;
    // Tested first because all_of is true on an empty list, which would give an unwarned pair the
    // lighter mark.
    if (warnings.empty())
        return "";
    const bool onlyTheTest = std::all_of(warnings.begin(), warnings.end(), [](const auto& w) {
        return w.kind == WarningKind::ExpectedCountsLow;
    });
    return onlyTheTest ? " °" : " !";
}

}  // namespace windows
