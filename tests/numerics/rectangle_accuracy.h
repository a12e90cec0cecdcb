#pragma once

// The accuracy to expect of a rectangle probability, by how it is integrated.

#include <cmath>
#include <limits>

namespace numerics_reference {

// A side is an interval with -inf or +inf for a ray: n lower ray, p upper
// ray, c interval.
inline char side_letter(double lo, double hi)
{
    const double inf = std::numeric_limits<double>::infinity();
    return lo == -inf ? 'n' : hi == inf ? 'p' : 'c';
}

// Integrals directly over x or y are exact to rounding. A ray of X is
// integrated in t: at most 1 wide when its bound is on the near side of 0,
// accurate to about 2e-13; on the far side wider than 1, so the depth limit
// caps the accuracy at about 1e-10 for a bound at distance 1, 1e-8 at 2 and
// 1e-6 at 4.
inline double rectangle_tolerance(double x_lo, double x_hi, double y_lo, double y_hi)
{
    const char x = side_letter(x_lo, x_hi);
    const char y = side_letter(y_lo, y_hi);
    if (x == 'c' || y == 'c') {
        return 1e-15;
    }
    const double bound = x == 'p' ? x_lo : x_hi;
    const bool near_side = x == 'p' ? bound >= 0.0 : bound <= 0.0;
    if (near_side) {
        return 2e-13;
    }
    const double distance = std::fabs(bound);
    return distance <= 1.0 ? 1e-10 : distance <= 2.0 ? 1e-8 : 1e-6;
}

}  // namespace numerics_reference
