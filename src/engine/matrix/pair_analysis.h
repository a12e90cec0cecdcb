// The one-pair analysis as the matrix runs it: the same data checks,
// thresholds, tuning, four main chains, pooled draws and density pass as a
// one-pair run of a file holding the pair's complete cases. Everything the
// matrix takes from the single-pair method passes through this one file.
#pragma once

#include <atomic>

#include "engine/matrix/pair_result.h"
#include "import/pair_cases.h"

namespace matrix {

// The default bandwidth of the density pass, whose MAP the matrix reports.
inline constexpr double kMapBandwidth = 0.005;

// Fills N, Kx, Ky, status, message, figures and draws. The four main chains
// run as tasks of the calling thread's oneTBB arena. A set `stop` ends the
// analysis within a few hundred iterations, as cancelled.
void analysePair(const import::PairCases& cases, const std::atomic<bool>& stop, PairResult& out);

}  // namespace matrix
