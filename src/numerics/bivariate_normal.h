#pragma once

// Orthant and rectangle probabilities of a standard bivariate normal pair
// (X, Y) with correlation rho, by Genz's method (Statistics and Computing 14,
// 2004): the Drezner-Wesolowsky integral over asin(rho) by Gauss-Legendre
// rules of 6, 12 or 20 points below |rho| = 0.925, and above it the
// expansion around rho = +-1 with its remainder by a 20-point rule. Accurate
// to about 1e-15 absolute everywhere, also for infinite bounds and for
// |rho| up to 1. The exact posterior of rho computes its cell probabilities
// here; the chains keep their own adaptive integrals (rectangle_probabilities.h).
//
// Only IEEE arithmetic, sqrt and the engine's own exp (exp_log.h) are used,
// so every platform gives the same bits.

namespace cmmn {

// P(Z > z) for a standard normal Z, with a small relative error also far in
// the upper tail (a continued fraction there), 0 at +infinity, 1 at -infinity.
double normalUpper(double z);

// sin and cos of |x| <= pi / 2 by their series in a fixed order, and the
// inverse of that sine on [-1, 1].
double seriesSin(double x);
double seriesCos(double x);
double seriesArcSin(double r);

// Everything about one correlation that the orthants of a table share: the
// nodes of the Gauss-Legendre rule mapped for this rho.
class BivariateNormal {
public:
    // Needs -1 <= rho <= 1 (cmmn::DomainError otherwise).
    explicit BivariateNormal(double rho);

    // At rho = sin(theta), |theta| <= pi / 2, with 1 - rho^2 = cos^2(theta)
    // from theta itself: near |rho| = 1 the correlation's double has too
    // few digits left for 1 - rho^2, and a function of theta computed
    // through it would step rather than change smoothly.
    static BivariateNormal atAngle(double theta);

    double rho() const noexcept { return rho_; }

    // P(X > h, Y > k); either bound may be infinite.
    double upper(double h, double k) const;

    // P(a1 < X < a2, b1 < Y < b2) for a1 <= a2, b1 <= b2, any of them
    // infinite. The rectangle is reflected into the quadrant where it lies,
    // so that a cell in a tail is the difference of orthants near its own
    // size rather than of values near 1.
    double rectangle(double a1, double a2, double b1, double b2) const;

    // The joint density at (h, k): the derivative of the orthant
    // probabilities by rho. 0 when a coordinate is infinite or |rho| = 1.
    double density(double h, double k) const;

    // The derivative of density(h, k) by rho.
    double densitySlope(double h, double k) const;

    // Upper tails of the bounds, which do not depend on rho: a table
    // computes them once for all of its correlations.
    struct Tails {
        double above = 0.0;  // P(Z > bound)
        double below = 0.0;  // P(Z > -bound)
    };
    static Tails tails(double bound) { return {normalUpper(bound), normalUpper(-bound)}; }

    // P(X > h, Y > k) for finite h and k with their tails, at rho or, with
    // `negated`, at -rho.
    double orthant(double h, double k, Tails th, Tails tk, bool negated) const;

private:
    BivariateNormal(double rho, double asr, double oneMinus);
    double anyOrthant(double h, double k, bool negated) const;

    double rho_ = 0.0;
    int branch_ = 0;       // 0, 1, 2: the 6-, 12- or 20-point rule; 3: |rho| >= 0.925
    int nodes_ = 0;
    double asr_ = 0.0;     // asin(rho)
    double sn_[20] = {};   // sin(asr (1 + x_i) / 2) for the rule's nodes x_i
    double inverseCos2_[20] = {};  // 1 / (1 - sn^2)
    double w_[20] = {};
    double xs_[20] = {};   // the near-1 branch: the squared nodes of its remainder
    double rs_[20] = {};   // sqrt(1 - xs)
    double oneMinus_ = 0.0;  // (1 - |rho|)(1 + |rho|)
};

}  // namespace cmmn
