// The matrix written for other programs: a long CSV with one row per pair, a
// wide CSV of posterior means (what factor-analysis users paste in), and a
// JSON document with the same content and the run's settings. Numbers use
// '.' and the shortest digits that read back as the same double; a figure
// that is undefined or was not computed is an empty field in CSV and null
// in JSON.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/warnings.h"
#include "matrix/definiteness.h"
#include "matrix/matrix_run.h"
#include "engine/method.h"
#include "import/item_coding.h"

namespace matrix {

// The sentence a front end gives for a warning; the long CSV's message of an
// estimated pair joins those of its warnings.
using WarningWords = std::function<std::string(const diagnostics::Warning&)>;

// A CSV field: the text as it is, or between double quotes (with its own
// quotes doubled) when it holds a comma, a quote or a line break.
std::string csvField(const std::string& text);

// The column names of the long CSV, in order.
const std::vector<std::string>& pairColumns();

std::string pairsCsv(const import::ItemSet& items, const MatrixRun& run, const WarningWords& words);
std::string meansCsv(const import::ItemSet& items, const MatrixRun& run);

struct RunSettings {
    std::string program;       // name and version
    std::string dataFile;      // as given
    int jobs = 0;              // as asked for; 0: all cores
    std::size_t shards = 0;    // the shards merged into this run; 0: run on one machine
    std::optional<std::uint32_t> seed = std::nullopt;  // the user's own, if given; recorded only then
    engine::Method method = engine::Method::mcmc;
};

std::string matrixJson(const import::ItemSet& items, const MatrixRun& run, const DefinitenessCheck& check,
                       const RunSettings& settings, const WarningWords& words);

}  // namespace matrix
