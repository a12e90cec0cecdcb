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
#include <string_view>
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

// Where a file's text goes as it is made, piece after piece, so that a
// bank's two million pairs are never held as one text; false when a piece
// could not be taken, and the writer then stops and answers false.
using TextSink = std::function<bool(std::string_view)>;

bool writePairsCsv(const TextSink& out, const import::ItemSet& items, const MatrixRun& run,
                   const WarningWords& words);
bool writeMeansCsv(const TextSink& out, const import::ItemSet& items, const MatrixRun& run);

// The same texts whole.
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

// The JSON's pairs and posterior means are written a row at a time, the
// bytes those of the whole document printed with an indent of 2.
bool writeMatrixJson(const TextSink& out, const import::ItemSet& items, const MatrixRun& run,
                     const diagnostics::DefinitenessCheck& check, const RunSettings& settings,
                     const WarningWords& words);
std::string matrixJson(const import::ItemSet& items, const MatrixRun& run,
                       const diagnostics::DefinitenessCheck& check, const RunSettings& settings,
                       const WarningWords& words);

}  // namespace matrix
