#pragma once

#include <cstdint>

// The standard normal density and distribution function. Cum_NormalKC is the
// innermost operation of every cell probability, so it allocates nothing and
// keeps no state.

namespace cmmn {

// Standard normal density; the same formula as calcC::dcalc_p_normal.
double phi(double x);

// r[i] = phi(x[i]) for i < n, the exponentials taken as a batch; the same
// bits. x and r may be the same array.
void phi_batch(const double* x, double* r, std::int32_t n);

// Integral of the standard normal density from 0 to abs(z): the series of
// Kerridge and Cook (1976) up to 6.8, a rational tail approximation above.
// Gives 0 for z = 0 and for a NaN.
double normal_0_to_z(double z);

// Standard normal distribution function, within [0, 1]; NaN gives 0.5.
double Cum_NormalKC(double z);

}  // namespace cmmn
