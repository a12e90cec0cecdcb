/*
 * Builds the report of the definiteness check as one string, clause by clause: first the coverage
 * if pairs are missing, then the smallest eigenvalue, then the verdict. It returns early where
 * nothing more can be said, so the list of pulling pairs is reached only for a matrix that is not
 * positive definite.
 */
#include "texts/definiteness_text.h"

#include <charconv>

namespace texts {

namespace {

std::string count(std::size_t n) { return platform::plainInteger(static_cast<std::int64_t>(n)); }

std::string fixed4(double v, const platform::RegionalSymbols& symbols)
{
    // Four decimals are enough to see the size of an eigenvalue; the files
    // carry the figures in full. The digits are the same whatever the
    // symbols, which only replace the point and the minus.
    char buf[64];
    // The sign survives rounding: -0.00004 becomes -0.0000, so a tiny negative eigenvalue still
    // shows its minus.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
    std::string text;
    for (const char* c = buf; c != r.ptr; ++c) {
        if (*c == '.')
            text += symbols.decimalSeparator;
        else if (*c == '-')
            text += symbols.minusSign;
        else
            text += *c;
    }
    return text;
}

}  // namespace

std::string definitenessText(const diagnostics::DefinitenessCheck& check, const std::vector<std::string>& names,
                             const platform::RegionalSymbols& symbols)
{
    std::string text;
    if (check.missingPairs > 0) {
        // With 1 missing pair, 5 items covered and 1 left out this reads "1 pair has no estimate,
        // so the check covers 5 of the 6 items".
        text += count(check.missingPairs) + (check.missingPairs == 1 ? " pair has" : " pairs have")
                + " no estimate, so the check covers " + count(check.covered.size()) + " of the "
                + count(check.covered.size() + check.leftOut.size()) + " items";
        if (!check.leftOut.empty()) {
            text += " (left out:";
            for (std::size_t k = 0; k < check.leftOut.size(); ++k)
                text += (k ? ", " : " ") + names[check.leftOut[k]];
            text += ")";
        }
        text += ". ";
    }
    // Leaving here keeps the dereference below from reading an empty value.
    if (!check.smallestEigenvalue)
        return text + "Fewer than two items have all their pairs estimated; the matrix of posterior means "
                      "cannot be checked.";
    text += "Smallest eigenvalue of the matrix of posterior means: " + fixed4(*check.smallestEigenvalue, symbols) + ". ";
    if (check.positiveDefinite)
        return text + "The matrix is positive definite.";
    text += "The matrix is not positive definite, so a factor analysis or a structural equation model "
            "cannot use it as it is; it has not been smoothed. The pairs that pull the smallest eigenvalue "
            "below zero most:";
    // Both indices of a pair must lie within names.
    for (std::size_t k = 0; k < check.pulling.size(); ++k)
        text += (k ? ", " : " ") + names[check.pulling[k].first] + "–" + names[check.pulling[k].second];
    return text + ".";
}

}  // namespace texts
