// The matrix's three files, PREFIX-pairs.csv, PREFIX-matrix.csv and
// PREFIX.json: checked before a run starts, then written, and told to the
// user, in one way for a run on one machine and for merged shards.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/output_checks.h"
#include "cli/progress_display.h"
#include "matrix/matrix_files.h"
#include "matrix/matrix_run.h"
#include "import/item_coding.h"

namespace cli {

// "polychoric-bayes 0.1.0": the program as the matrix's files and shards record it.
std::string programName();

// A count for the user's messages.
std::string countText(std::size_t n);

// One of them: "pairs", "matrix" or "JSON" (or a "shard"), and its absolute
// path; checked with refuseOutputs (output_checks.h).
using MatrixOutput = NamedOutput;

std::vector<MatrixOutput> matrixOutputs(const std::string& prefix);

// The exit status of a finished run: completed when every pair is
// estimated, a data error when some cannot be, a failed estimation when
// some broke off.
int pairsStatus(const matrix::MatrixRun& run);

// Writes the three files of a finished run, each whole or not at all, then
// tells what the matrix is and which pairs have no estimate. The exit
// status is pairsStatus, or refused when a file could not be written.
// `amendJson`, when given, turns the JSON's text into the one written.
int writeMatrixOutputs(const import::ItemSet& items, const matrix::MatrixRun& run,
                       const matrix::RunSettings& settings, const std::vector<MatrixOutput>& outputs,
                       ProgressDisplay& progress,
                       const std::function<std::string(const std::string&)>& amendJson = {});

}  // namespace cli
