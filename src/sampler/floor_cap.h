// Floor and cap that keep the likelihood arithmetic finite: a cell
// probability that underflows, or a log-likelihood difference too large for
// exp, must not stop a chain.
#pragma once

namespace MyMCMC {

// ln(x), with x at or below 1e-308 (or not a number) taken as 1e-308.
double MyLog(double x);

// exp(x), with x at or above 709 (or not a number) taken as 709.
double MyExp(double x);

}  // namespace MyMCMC
