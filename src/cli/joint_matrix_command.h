// matrix --model joint: the joint posterior of the chosen items' matrix,
// written as the matrix's three files (and the draws on request).
#pragma once

#include <stop_token>
#include <string>

#include "cli/matrix_arguments.h"
#include "cli/progress_display.h"
#include "import/item_coding.h"

namespace cli {

// `input` is the data file's absolute path; items has at least two items.
// The exit status as the matrix's: completed, refused, interrupted.
int runJointMatrixCommand(const std::string& input, const import::ItemSet& items, const MatrixRequest& request,
                          std::stop_token stop, ProgressDisplay& progress);

}  // namespace cli
