// Draws held column by column, one column per chain (or per half chain), in
// the layout R's posterior package uses for an iterations x chains matrix.
// Every figure of the convergence diagnostics is computed from such columns,
// so the steps can be written beside the package's own functions.
#pragma once

#include <span>
#include <vector>

namespace diagnostics {

using Columns = std::vector<std::vector<double>>;

// Copies of the chains, all of the same length (std::invalid_argument
// otherwise, or when there are none).
Columns columnsOf(std::span<const std::span<const double>> chains);

// Each column cut into its first and its second half; with an odd length the
// middle draw belongs to neither (posterior's .split_chains). A column of one
// draw is left whole.
Columns splitChains(const Columns& x);

// All draws, column after column.
std::vector<double> pooled(const Columns& x);

// True when a figure of these draws is undefined: a draw that is not finite,
// or all draws within one machine epsilon of each other (posterior's
// should_return_NA).
bool figureUndefined(const Columns& x);

// Sample mean and variance (divisor n - 1) of a set of values, each formed
// in two passes.
double meanOf(std::span<const double> v);
double varianceOf(std::span<const double> v);

}  // namespace diagnostics
