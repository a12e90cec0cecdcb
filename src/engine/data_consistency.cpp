/*
 * Checks one data set from its sizes down to its single codes and returns the first fault found.
 */
#include "engine/data_consistency.h"

namespace engine {

std::optional<DataFault> dataInconsistency(const DataSet& d)
{
    // Comes first because Kx - 1 and Ky - 1 are cast to unsigned sizes below.
    if (d.Kx < 2 || d.Ky < 2)
        return DataFault::tooFewCategories;
    if (!d.table.empty()) {
        // The sum is 64-bit so that it cannot wrap round to N. Signs are tracked apart, since
        // counts 5 and -1 would pass for N = 4.
        std::int64_t cases = 0;
        bool negative = false;
        for (std::int32_t c : d.table) {
            negative = negative || c < 0;
            cases += c;
        }
        if (d.table.size() != static_cast<std::size_t>(d.Kx) * static_cast<std::size_t>(d.Ky) || negative
            || cases != d.N || !d.X.empty() || !d.Y.empty())
            return DataFault::casesNotTable;
    } else if (d.N < 0 || d.X.size() != static_cast<std::size_t>(d.N) || d.Y.size() != static_cast<std::size_t>(d.N)) {
        return DataFault::casesNotCodes;
    }
    if (d.Cx.size() != static_cast<std::size_t>(d.Kx - 1) || d.Cy.size() != static_cast<std::size_t>(d.Ky - 1))
        return DataFault::thresholdsNotCategories;
    for (std::size_t i = 0; i < d.X.size(); ++i)
        if (d.X[i] < 1 || d.X[i] > d.Kx || d.Y[i] < 1 || d.Y[i] > d.Ky)
            return DataFault::codeOutOfRange;
    return std::nullopt;
}

}  // namespace engine
