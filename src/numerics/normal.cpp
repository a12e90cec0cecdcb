#include "numerics/normal.h"

#include <cmath>

#include "numerics/distribution_count.h"
#include "numerics/elementary.h"
#include "numerics/exp_log.h"

namespace cmmn {

double phi(double x)
{
    return myExp(x * -0.5 * x) / kSqrtTwoPi;
}

void phi_batch(const double* x, double* r, std::int32_t n)
{
    for (std::int32_t i = 0; i < n; ++i) {
        r[i] = x[i] * -0.5 * x[i];
    }
    myExpBatch(r, r, n);
    for (std::int32_t i = 0; i < n; ++i) {
        r[i] = r[i] / kSqrtTwoPi;
    }
}

double normal_0_to_z(double z)
{
    z = std::fabs(z);
    if (z > 6.8) {
        // Rational approximation of the upper tail; at infinity it gives
        // exactly 0.5.
        const double w = z * z;
        const double e = myExp(w * -0.5) * (1.0 - 1.0 / ((w + 3.0) - 1.0 / (w * 0.22 + 0.704)));
        return 0.5 - e / (kSqrtTwoPi * z);
    }
    if (!(z > 0.0)) {
        return 0.0;  // z = 0, or z is not a number
    }

    // Kerridge and Cook (1976): Phi(z) - 1/2 = z phi(z/2) sum theta_2n(z/2) / (2n + 1),
    // with the theta recurrence in u = (z/2)^2. A and B are the last two terms;
    // each pass advances them twice and adds the even one. The sum stops when
    // a term no longer changes it in double precision.
    const double u = z * 0.25 * z;
    double A = u;
    double B = (u - 1.0) * u * 0.5;
    int n = 3;
    double S = B / 3.0 + 1.0;
    for (;;) {
        A = (B - A) * u / n;
        ++n;
        const double previous = S;
        B = (A - B) * u / n;
        ++n;
        S = B / n + S;
        if (S == previous) {
            break;
        }
    }
    return myExp(u * -0.5) * z * S / kSqrtTwoPi;
}

double Cum_NormalKC(double z)
{
    countDistributionValues(1);
    if (z < 0.0 || std::isnan(z)) {
        const double v = 0.5 - normal_0_to_z(std::fabs(z));
        return v < 0.0 ? 0.0 : v;
    }
    if (z == 0.0) {
        return 0.5;
    }
    const double v = normal_0_to_z(z) + 0.5;
    return v > 1.0 ? 1.0 : v;
}

}  // namespace cmmn
