// The command line of the matrix:
//
//   polychoric-bayes matrix DATA --out PREFIX [--items A,B,...] [--jobs N] [--encoding E] [--quiet]
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "cli/usage_error.h"
#include "import/text_decoding.h"

namespace cli {

struct MatrixRequest {
    std::string data;
    std::string out;                 // PREFIX of PREFIX-pairs.csv, PREFIX-matrix.csv, PREFIX.json
    std::vector<std::string> items;  // empty: every column that looks like an answer scale
    int jobs = 0;                    // 0: all cores
    import::TextChoice encoding = import::TextChoice::guess;  // of a delimited DATA without a mark
    bool quiet = false;
};

// `args` after the word "matrix", or the mistake in them.
std::variant<MatrixRequest, UsageError> parseMatrixArguments(const std::vector<std::string>& args);

std::string matrixUsageLine();

}  // namespace cli
