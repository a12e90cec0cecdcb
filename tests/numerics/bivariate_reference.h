#pragma once

// Independent reference values for the standard normal and bivariate normal
// tests: long double arithmetic, the distribution function from erfcl, and a
// dense fixed composite 10-point Gauss-Legendre rule whose nodes are computed
// here (not taken from the code under test).

#include <cmath>
#include <limits>

namespace numerics_reference {

inline constexpr long double inf = std::numeric_limits<long double>::infinity();

inline long double Phi(long double z)
{
    return 0.5L * std::erfc(-z / std::sqrt(2.0L));
}

inline long double density(long double x)
{
    return std::exp(-0.5L * x * x) / std::sqrt(2.0L * 3.141592653589793238462643383279502884L);
}

// Legendre polynomial P_n(x) and its derivative, by the three-term recurrence.
inline void legendre(int n, long double x, long double& p, long double& dp)
{
    long double p0 = 1.0L;
    long double p1 = x;
    for (int k = 1; k < n; ++k) {
        const long double p2 = ((2 * k + 1) * x * p1 - k * p0) / (k + 1);
        p0 = p1;
        p1 = p2;
    }
    p = p1;
    dp = n * (x * p1 - p0) / (x * x - 1.0L);
}

struct Rule10 {
    long double x[10];
    long double w[10];
    Rule10()
    {
        const long double pi = 3.141592653589793238462643383279502884L;
        for (int i = 0; i < 10; ++i) {
            long double r = std::cos(pi * (i + 0.75L) / 10.5L);
            long double p = 0.0L;
            long double dp = 1.0L;
            for (int it = 0; it < 100; ++it) {
                legendre(10, r, p, dp);
                r -= p / dp;
            }
            legendre(10, r, p, dp);
            x[i] = r;
            w[i] = 2.0L / ((1.0L - r * r) * dp * dp);
        }
    }
};

// P(a1 < X < a2, b1 < Y < b2) for correlation rho; bounds may be infinite.
// The density is negligible beyond 12, and panels of 1/16 make the 10-point
// rule exact to long double rounding even where rho = 0.99 makes the
// conditional probability change on a scale of 0.14. Closer to +-1 that
// scale, sqrt(1 - rho^2), shrinks: give panels a fraction of it. For a given
// panel width the result is a smooth function of rho, fit for differencing.
inline long double rectangle(long double rho, long double a1, long double a2, long double b1,
                             long double b2, long double panel = 1.0L / 16.0L)
{
    static const Rule10 rule;
    const long double lo = std::fmax(a1, -12.0L);
    const long double hi = std::fmin(a2, 12.0L);
    if (!(hi > lo)) {
        return 0.0L;
    }
    const long double s = std::sqrt(1.0L - rho * rho);
    const int panels = static_cast<int>(std::ceil((hi - lo) / panel));
    const long double width = (hi - lo) / panels;
    long double sum = 0.0L;
    for (int k = 0; k < panels; ++k) {
        const long double c = lo + (k + 0.5L) * width;
        for (int i = 0; i < 10; ++i) {
            const long double x = c + rule.x[i] * width * 0.5L;
            const long double cond = Phi((b2 - rho * x) / s) - Phi((b1 - rho * x) / s);
            sum += rule.w[i] * density(x) * cond;
        }
    }
    return sum * width * 0.5L;
}

}  // namespace numerics_reference
