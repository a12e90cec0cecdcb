// The variates of RNP2to191 beyond the single normal the chains use.
#include "random/rnp2to191.h"

#include "numerics/exp_log.h"

#include <cmath>

namespace rnp2to191 {

void RNP2to191::normalPair(double& n1, double& n2)
{
    double q1;
    double q2;
    const double f = polarPoint(q1, q2);
    n1 = f * q1;
    n2 = f * q2;
}

void RNP2to191::normalPair_r(double& n1, double& n2, double r)
{
    double z1 = 0.0;
    double z2 = 0.0;
    normalPair(z1, z2);
    n1 = z1;
    n2 = std::sqrt(1.0 - r * r) * z2 + z1 * r;
}

double RNP2to191::gamma(double a, double b)
{
    // NaN parameters and an infinite shape fail too: the rejection loops
    // below would never accept with them.
    if (!(a > 0.0) || !(b > 0.0) || std::isinf(a))
        throw InvalidParameterError(a, b);
    if (a > 1.0) {
        // GKM1 of Cheng and Feast (1979).
        const double a1 = a - 1.0;
        const double c = a - 1.0 / (6.0 * a);
        for (;;) {
            const double u1 = uni();
            const double u2 = uni();
            const double w = c * u1 / (a1 * u2);
            if (2.0 * (u2 - 1.0) / a1 + w + 1.0 / w <= 2.0)
                return a1 * b * w;
            if (2.0 * cmmn::myLog(u2) / a1 - cmmn::myLog(w) + w <= 1.0)
                return a1 * b * w;
        }
    }
    if (a == 1.0)
        return -cmmn::myLog(uni()) * b;
    // 0 < a < 1: rejection algorithm RGS of Best (1983).
    const double t = 0.07 + 0.75 * std::sqrt(1.0 - a);
    const double d = 1.0 + a * cmmn::myExp(-t) / t;
    for (;;) {
        const double u1 = uni();
        const double u2 = uni();
        const double p = d * u1;
        if (p <= 1.0) {
            const double x = t * cmmn::myPow(p, 1.0 / a);
            if (u2 <= (2.0 - x) / (2.0 + x))
                return x * b;
            if (u2 <= cmmn::myExp(-x))
                return x * b;
        } else {
            const double y = -cmmn::myLog(t * (d - p) / a);
            const double z = y / t;
            if (u2 * (a + (1.0 - a) * z) <= 1.0)
                return y * b;
            if (u2 <= cmmn::myPow(z, a - 1.0))
                return y * b;
        }
    }
}

double RNP2to191::beta(double a, double b)
{
    const double g1 = gamma(a, 1.0);
    const double g2 = gamma(b, 1.0);
    return g1 / (g2 + g1);
}

}  // namespace rnp2to191
