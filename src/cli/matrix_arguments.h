// The command line of the matrix:
//
//   polychoric-bayes matrix DATA --out PREFIX [--items A,B,...] [--jobs N] [--encoding E] [--shard K/N]
//                    [--method exact|mcmc] [--model pairwise|joint] [--warmup N] [--sweeps N]
//                    [--draws FILE] [--seed N] [--quiet]
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/usage_error.h"
#include "engine/method.h"
#include "import/text_decoding.h"

namespace cli {

// Shard K of N: the pairs of one machine of N, written to PREFIX.shard-K-of-N.json.
struct ShardChoice {
    std::size_t index = 0;
    std::size_t count = 1;
};

// The pairwise model analyses each pair from its complete cases; the joint
// one gives the posterior of the whole matrix (matrix/joint_matrix.h).
enum class MatrixModel { pairwise, joint };

struct MatrixRequest {
    std::string data;
    std::string out;                 // PREFIX of PREFIX-pairs.csv, PREFIX-matrix.csv, PREFIX.json
    std::vector<std::string> items;  // empty: every column that looks like an answer scale
    int jobs = 0;                    // 0: all cores
    std::optional<std::uint32_t> seed = std::nullopt;  // none: the generator's fixed seed
    import::TextChoice encoding = import::TextChoice::guess;  // of a delimited DATA without a mark
    std::optional<ShardChoice> shard;
    MatrixModel model = MatrixModel::pairwise;
    std::optional<int> warmup;       // the joint chains' discarded sweeps; none: the default
    std::optional<int> sweeps;       // the joint chains' kept sweeps
    std::string draws;               // the joint draws' CSV; empty: none
    // The exact posterior by default: milliseconds a pair. mcmc gives every
    // pair the bits of its one-pair run.
    engine::Method method = engine::Method::exact;
    bool quiet = false;
};

// `args` after the word "matrix", or the mistake in them.
std::variant<MatrixRequest, UsageError> parseMatrixArguments(const std::vector<std::string>& args);

std::string matrixUsageLine();

// Why PREFIX cannot name the files PREFIX-pairs.csv, PREFIX-matrix.csv and
// PREFIX.json (it is empty or ends in a folder), or nothing.
std::optional<UsageError> outputPrefixMistake(const std::string& out);

}  // namespace cli
