// The cell probabilities in the limit rho -> -1 or rho -> +1, where the
// bivariate normal collapses onto the line y = -x or y = x: a cell is then
// the stretch of one standard normal variable that both categories share.
#pragma once

#include <vector>

#include "diagnostics/model_fit.h"

namespace diagnostics {

// The Kx Ky probabilities (row after row) at rho = end, end being -1 or +1
// (std::invalid_argument otherwise). A cell whose categories share no
// stretch of the line has probability 0.
std::vector<double> limitCellProbabilities(const TableData& table, int end);

}  // namespace diagnostics
