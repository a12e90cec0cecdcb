#include "matrix/definiteness.h"

#include <optional>
#include <vector>

namespace matrix {

diagnostics::DefinitenessCheck checkDefiniteness(const MatrixRun& run, std::size_t items)
{
    std::vector<std::optional<double>> means;
    means.reserve(run.pairs.size());
    for (const PairResult& p : run.pairs)  // in pairIndex order, the order the check takes
        means.push_back(p.status == PairStatus::estimated ? p.figures.mean : std::nullopt);
    return diagnostics::checkDefiniteness(means, items);
}

}  // namespace matrix
