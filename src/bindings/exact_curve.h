// The exact posterior's density as the R package's plot draws it, on the
// graph's grid (engine::exactDensityPass): one pair's record by the exact
// method keeps its figures but not the posterior itself, which is computed
// again here (about a millisecond) from the same codes.
#pragma once

#include <optional>

#include "engine/pair_codes.h"
#include "engine/pair_record.h"

namespace bindings {

// Framed, as the command line frames it, by the exact draws when the record
// kept them, otherwise by the posterior's 0.05% and 99.95% quantiles;
// kw 0 and the mode as the MAP. Nothing for codes that have no exact
// posterior (the record then says why).
std::optional<engine::PassFigures> exactCurve(engine::PairCodes codes, const engine::PairRecord& record);

}  // namespace bindings
