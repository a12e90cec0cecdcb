#include "diagnostics/observed_information.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "numerics/exp_log.h"

namespace diagnostics {

namespace {

constexpr double kTwoPi = 6.283185307179586476925286766559;

struct Slopes {
    double first = 0.0;   // dP/drho
    double second = 0.0;  // d2P/drho2
};

// The bivariate normal density at (x, y) and its derivative in rho added to
// s with the corner's sign. The quadratic form is written as
// (x - rho y)^2 / (1 - rho^2) + y^2 and the derivative's numerator as
// (x - rho y)(y - rho x), so that neither cancels as |rho| nears 1.
void addCorner(Slopes& s, double sign, double x, double y, double rho, double oneMinusRho2)
{
    const double u = x - rho * y;
    const double v = y - rho * x;
    const double q = u * u / oneMinusRho2 + y * y;
    const double density = cmmn::myExp(-0.5 * q) / (kTwoPi * std::sqrt(oneMinusRho2));
    const double logSlope = rho / oneMinusRho2 + u * v / (oneMinusRho2 * oneMinusRho2);
    s.first = s.first + sign * density;
    s.second = s.second + sign * density * logSlope;
}

// Whether category k (0-based) of K has a threshold below (above) it: the
// first category reaches down to -infinity and the last up to +infinity,
// where the distribution function does not depend on rho.
bool finiteLower(std::int32_t k) { return k > 0; }
bool finiteUpper(std::int32_t k, std::int32_t K) { return k < K - 1; }

Slopes cellSlopes(const TableData& t, std::int32_t k, std::int32_t h, double rho, double oneMinusRho2)
{
    Slopes s;
    const bool xLow = finiteLower(k);
    const bool xHigh = finiteUpper(k, t.Kx);
    const bool yLow = finiteLower(h);
    const bool yHigh = finiteUpper(h, t.Ky);
    if (xHigh && yHigh)
        addCorner(s, 1.0, t.Cx[static_cast<std::size_t>(k)], t.Cy[static_cast<std::size_t>(h)], rho, oneMinusRho2);
    if (xLow && yHigh)
        addCorner(s, -1.0, t.Cx[static_cast<std::size_t>(k - 1)], t.Cy[static_cast<std::size_t>(h)], rho,
                  oneMinusRho2);
    if (xHigh && yLow)
        addCorner(s, -1.0, t.Cx[static_cast<std::size_t>(k)], t.Cy[static_cast<std::size_t>(h - 1)], rho,
                  oneMinusRho2);
    if (xLow && yLow)
        addCorner(s, 1.0, t.Cx[static_cast<std::size_t>(k - 1)], t.Cy[static_cast<std::size_t>(h - 1)], rho,
                  oneMinusRho2);
    return s;
}

}  // namespace

double observedInformation(const TableData& t, double rho, const double* const* P)
{
    const double oneMinusRho2 = (1.0 - rho) * (1.0 + rho);
    double information = 0.0;
    for (std::int32_t k = 0; k < t.Kx; ++k) {
        for (std::int32_t h = 0; h < t.Ky; ++h) {
            const double n = t.counts[static_cast<std::size_t>(k * t.Ky + h)];
            if (n == 0.0)
                continue;
            const double p = P[k][h];
            if (!(p > 0.0))
                return std::numeric_limits<double>::infinity();
            const Slopes s = cellSlopes(t, k, h, rho, oneMinusRho2);
            const double score = s.first / p;
            information = information + n * (score * score - s.second / p);
        }
    }
    return information;
}

}  // namespace diagnostics
