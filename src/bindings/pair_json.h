// What the R and Python packages hand their language of a matrix: JSON text
// under the keys of the command line's matrix JSON, which both languages read
// without loss (the numbers are written with the shortest digits that read
// back as the same double). One pair's record is written by the command
// line's own writer (texts/summary_json.h); the draws travel beside it as
// arrays, not as text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "matrix/table_analysis.h"

namespace bindings {

// The command line's matrix JSON for an in-memory table (`program` as it
// names itself there; the seed recorded only when the user gave one; the
// method its pairs were estimated by).
std::string matrixJson(const matrix::TableAnalysis& analysis, const std::string& program, int jobs,
                       std::optional<std::uint32_t> seed, engine::Method method);

// The command line's matrix JSON of `matrix --model joint` for an in-memory
// table: the model, its settings, missing-value treatment and the
// posteriors of the smallest eigenvalue and the ordinal alpha beside the pairs.
std::string jointMatrixJson(const matrix::JointTableAnalysis& analysis, const std::string& program, int jobs,
                            std::optional<std::uint32_t> seed);

}  // namespace bindings
