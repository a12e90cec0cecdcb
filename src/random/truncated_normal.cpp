#include "random/truncated_normal.h"

#include "numerics/exp_log.h"

#include <cmath>
#include <stdexcept>

namespace rnp2to191 {

namespace {

// Uniform proposals on (lower, upper), accepted with exp((peak^2 - z^2) / 2),
// where peak is the point of the interval nearest 0.
double uniformRejection(RNP2to191& rn, double lower, double upper, double peak)
{
    for (;;) {
        const double z = lower + (upper - lower) * rn.uni();
        const double u = rn.uni();
        // exp(-d) >= 1 - d: most draws are accepted without the exponential.
        const double d = (z * z - peak * peak) / 2.0;
        if (u <= 1.0 - d || u <= cmmn::myExp(-d))
            return z;
    }
}

// lower >= 0: the exponential of rate alpha translated to lower, accepted
// with exp(-(z - alpha)^2 / 2) and below upper; alpha is Robert's optimal rate.
double exponentialRejection(RNP2to191& rn, double lower, double upper)
{
    const double alpha = (lower + std::sqrt(lower * lower + 4.0)) / 2.0;
    for (;;) {
        const double z = lower - cmmn::myLog(rn.uni()) / alpha;
        if (!(z < upper))
            continue;
        const double d = z - alpha;
        const double u = rn.uni();
        const double e = (d * d) / 2.0;
        if (u <= 1.0 - e || u <= cmmn::myExp(-e))
            return z;
    }
}

// 0 <= lower < upper.
double upperTail(RNP2to191& rn, double lower, double upper)
{
    const double alpha = (lower + std::sqrt(lower * lower + 4.0)) / 2.0;
    // On an interval shorter than the exponential's mean the uniform
    // proposal accepts at least exp(-1.5) of the time; on a longer one the
    // exponential one keeps more than 1 - 1/e of its draws below upper.
    if (upper - lower < 1.0 / alpha)
        return uniformRejection(rn, lower, upper, lower);
    return exponentialRejection(rn, lower, upper);
}

}  // namespace

double truncatedNormal(RNP2to191& rn, double lower, double upper)
{
    if (!(lower < upper))
        throw std::invalid_argument("truncatedNormal: needs lower < upper");
    if (lower >= 0.0)
        return upperTail(rn, lower, upper);
    if (upper <= 0.0)
        return -upperTail(rn, -upper, -lower);
    // The interval holds 0.
    if (upper - lower < 2.0)
        return uniformRejection(rn, lower, upper, 0.0);
    // Both coordinates of each polar pair are proposals, independent of
    // each other: half the logarithms of one normal per proposal.
    for (;;) {
        double z1 = 0.0;
        double z2 = 0.0;
        rn.normalPair(z1, z2);
        if (lower < z1 && z1 < upper)
            return z1;
        if (lower < z2 && z2 < upper)
            return z2;
    }
}

}  // namespace rnp2to191
