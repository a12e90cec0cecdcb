#pragma once

#include <stdexcept>

// Root finding for the inverse normal distribution function: Newton's method
// with a bisection fallback for the roots whose iterates do not settle.

namespace calcC {

// Thrown by Bisection when both ends of the bracket lie on the same side of
// the target level. Its what() names the function only; the sentence a user reads
// is texts::bracketErrorText().
class BracketError : public std::invalid_argument {
public:
    BracketError();
};

// Finds where f crosses c inside [L_b, U_b]; s > 0 when f rises through c,
// s < 0 when it falls. acc is relative to the upper bound.
void Bisection(double (*f)(double), double s, double c, double L_b, double U_b, double& Root,
               double acc);

// At most 20 Newton steps from x towards f(x) = c, then a bisection of a unit
// step bracket around the last iterate. f must be rising. A NaN iterate stops
// at once and stays in x.
void Newton(double& x, double c, double (*f)(double), double (*df)(double), double acc);

// Phi(z), as cmmn::Cum_NormalKC computes it.
double calc_p_normal(double z);

// phi(z), the standard normal density.
double dcalc_p_normal(double z);

// The z with Phi(z) = p, for 0 < p < 1. Outside that range there is no root:
// p <= 0 gives -infinity, p >= 1 gives +infinity, a NaN gives NaN.
double calc_z_normal(double p);

}  // namespace calcC
