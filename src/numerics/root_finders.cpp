#include "numerics/root_finders.h"

#include <cmath>
#include <limits>

#include "numerics/elementary.h"
#include "numerics/exp_log.h"
#include "numerics/normal.h"

namespace calcC {

BracketError::BracketError() : std::invalid_argument("calcC::Bisection") {}

void Bisection(double (*f)(double), double s, double c, double L_b, double U_b, double& Root,
               double acc)
{
    const double at_lower = f(L_b) - c;
    const double at_upper = f(U_b) - c;
    if (at_lower * at_upper > 0.0) {
        throw BracketError();
    }
    for (;;) {
        const double mid = (L_b + U_b) * 0.5;
        if ((f(mid) - c) * s > 0.0) {
            U_b = mid;
        } else {
            L_b = mid;
        }
        // Negated comparisons so that a NaN also ends the loop.
        if (!(std::fabs(U_b - L_b) >= std::fabs(U_b) * acc)) {
            break;
        }
        if (!(std::fabs(L_b) + std::fabs(U_b) >= 1e-14)) {
            break;
        }
    }
    Root = (L_b + U_b) * 0.5;
}

void Newton(double& x, double c, double (*f)(double), double (*df)(double), double acc)
{
    for (int step = 0; step < 20; ++step) {
        const double x0 = x;
        x = (c - f(x0)) / df(x0) + x0;
        const double size = std::fabs(x) + std::fabs(x0);
        if (!(std::fabs(x - x0) >= size * acc)) {
            return;
        }
        if (!(size >= 1e-14)) {
            return;
        }
    }
    // The iterates did not agree within 20 steps (the rounding of f near a
    // far root can keep them apart): bracket the root by unit steps from the
    // last iterate and bisect.
    double lo = x - 1.0;
    for (double k = 2.0; !(f(lo) < c); k += 1.0) {
        lo = x - k;
    }
    double hi = x + 1.0;
    for (double k = 2.0; !(f(hi) > c); k += 1.0) {
        hi = x + k;
    }
    Bisection(f, 1.0, c, lo, hi, x, acc);
}

double calc_p_normal(double z)
{
    return cmmn::Cum_NormalKC(z);
}

double dcalc_p_normal(double z)
{
    return cmmn::myExp(z * -0.5 * z) / cmmn::kSqrtTwoPi;
}

double calc_z_normal(double p)
{
    // The distribution function never leaves [0, 1], so for p outside (0, 1)
    // the bracketing walk of Newton would not end: answer with the limits.
    if (!(p > 0.0)) {
        return std::isnan(p) ? p : -std::numeric_limits<double>::infinity();
    }
    if (!(p < 1.0)) {
        return std::numeric_limits<double>::infinity();
    }
    double x = 0.0;
    Newton(x, p, calc_p_normal, dcalc_p_normal, 1e-12);
    return x;
}

}  // namespace calcC
