// The observed information of the multinomial likelihood in rho, written
// from the derivatives of the cell probabilities: by Plackett's identity the
// derivative of the bivariate normal distribution function in rho is its
// density, so dP/drho of a rectangle is the density at its four corners,
// signed, and the second derivative follows from the density's own.
#pragma once

#include "diagnostics/model_fit.h"

namespace diagnostics {

// -d2/drho2 of the log-likelihood at rho, -1 < rho < 1, given the cell
// probabilities P[k][h] at rho (the cell table the fit computed). Cells
// without cases add nothing; a cell with cases and P = 0 makes it infinite.
double observedInformation(const TableData& table, double rho, const double* const* P);

}  // namespace diagnostics
