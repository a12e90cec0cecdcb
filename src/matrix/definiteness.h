// Whether the matrix of posterior means is a correlation matrix a factor
// analysis can use (diagnostics/definiteness.h), from a run's estimated
// pairs; texts::definitenessText tells the user.
#pragma once

#include <cstddef>

#include "diagnostics/definiteness.h"
#include "matrix/matrix_run.h"

namespace matrix {

// Uses the estimated pairs only: a pair of another status counts as one
// without an estimate.
diagnostics::DefinitenessCheck checkDefiniteness(const MatrixRun& run, std::size_t items);

}  // namespace matrix
