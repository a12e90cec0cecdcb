// The matrix on the command line: read and check the data, refuse outputs
// that would overwrite the input or each other, run every pair, write the
// three files whole.
#pragma once

#include <cstdio>
#include <stop_token>

#include "cli/matrix_arguments.h"
#include "cli/progress_display.h"

namespace cli {

// 0 when every pair was estimated; 3 when some could not be (their rows say
// why); 1 when the data or an output was refused (nothing written); 4 when
// an estimation failed; 130 when stopped (nothing written).
int runMatrixCommand(const MatrixRequest& request, std::stop_token stop, std::FILE* err, ProgressMode mode);

}  // namespace cli
