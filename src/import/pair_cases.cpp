/*
 * Walks two items' codes row by row up to the shorter column and keeps a row only when both codes
 * are positive.
 */
#include "import/pair_cases.h"

#include <algorithm>

namespace import {

PairCases pairCases(const Item& first, const Item& second)
{
    PairCases p;
    p.Kx = first.K();
    p.Ky = second.K();
    const std::size_t rows = std::min(first.codes.size(), second.codes.size());
    // Codes {1, 0, 3} and {2, 2, 1} give X = {1, 3}, Y = {2, 1}.
    for (std::size_t r = 0; r < rows; ++r)
        if (first.codes[r] > 0 && second.codes[r] > 0) {
            p.X.push_back(first.codes[r]);
            p.Y.push_back(second.codes[r]);
        }
    return p;
}

}  // namespace import
