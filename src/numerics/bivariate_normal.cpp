/*
 * Computes probabilities and densities of a correlated normal pair, with the work that depends on
 * rho alone done once at construction. The constructor picks a branch from the size of rho and
 * stores quadrature weights and mapped nodes, which the const queries then read. Both upper and
 * rectangle go through anyOrthant, which settles infinite bounds itself and hands finite ones with
 * their tails to orthant. The densities skip the quadrature and need only rho_ and oneMinus_.
 */
#include "numerics/bivariate_normal.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numerics/domain_error.h"
#include "numerics/elementary.h"
#include "numerics/exp_log.h"
#include "numerics/normal.h"

namespace cmmn {

namespace {

constexpr double kPi = 3.141592653589793;

// Below this the Drezner-Wesolowsky integral over asin(rho); above it the
// expansion around |rho| = 1, whose integrand stays smooth there.
constexpr double kHighCorrelation = 0.925;

// Where the upper tail leaves the series (normal.h) for the continued
// fraction: below 2 the subtraction from 1/2 loses under two digits.
constexpr double kContinuedFractionFrom = 2.0;

// The Gauss-Legendre rule of n points on [-1, 1]: Newton's method on the
// three-term recurrence from the usual cosine guesses.
struct LegendreRule {
    int n = 0;
    double x[20] = {};
    double w[20] = {};
    explicit LegendreRule(int points) : n(points)
    {
        for (int i = 0; i < n; ++i) {
            const double angle = kPi * (i + 0.75) / (n + 0.5);
            // seriesCos holds only up to pi / 2, so larger angles use cos(angle) = -cos(pi -
            // angle). For n = 6 and i = 0 the angle is about 0.3625 and the guess 0.935; the roots
            // come out in descending order.
            double r = angle <= kPi / 2.0 ? seriesCos(angle) : -seriesCos(kPi - angle);
            double dp = 1.0;
            for (int iteration = 0; iteration < 100; ++iteration) {
                double p0 = 1.0;
                double p1 = r;
                for (int k = 1; k < n; ++k) {
                    const double p2 = ((2 * k + 1) * r * p1 - k * p0) / (k + 1);
                    p0 = p1;
                    p1 = p2;
                }
                // Here p1 is the Legendre polynomial of degree n at r and p0 the one of degree n -
                // 1, which together give the derivative. The weight below reuses this dp.
                dp = n * (r * p1 - p0) / (r * r - 1.0);
                const double step = p1 / dp;
                r -= step;
                if (std::fabs(step) < 1e-17)
                    break;
            }
            x[i] = r;
            w[i] = 2.0 / ((1.0 - r * r) * dp * dp);
        }
    }
};

// The three rules are built on the first call and shared afterwards. The index must be 0 to 2, so
// the constructor maps branch 3 to rule 2.
const LegendreRule& rule(int branch)
{
    static const LegendreRule rules[3] = {LegendreRule(6), LegendreRule(12), LegendreRule(20)};
    return rules[branch];
}

// asin(r) for |r| <= 1/2: Newton's method on sin(y) = r from y = r, where
// it converges quadratically.
double arcSinNear0(double r)
{
    double y = r;
    for (int iteration = 0; iteration < 8; ++iteration)
        y -= (seriesSin(y) - r) / seriesCos(y);
    return y;
}

// The Mills ratio P(Z > z) / phi(z) for z >= 2, by its continued fraction
// z + 1/(z + 2/(z + 3/(z + ...))) evaluated from a depth that converges
// below double rounding.
double millsRatio(double z)
{
    // The fraction converges more slowly for small z, so the depth grows as z falls: 255 levels at
    // z = 2, 39 at z = 10.
    const int depth = 30 + static_cast<int>(900.0 / (z * z));
    double t = 0.0;
    for (int k = depth; k >= 1; --k)
        t = k / (z + t);
    return 1.0 / (z + t);
}

}  // namespace

double seriesSin(double x)
{
    const double x2 = x * x;
    double s = 1.0;
    for (int k = 12; k >= 1; --k)
        s = 1.0 - x2 / ((2.0 * k) * (2.0 * k + 1.0)) * s;
    return x * s;
}

double seriesCos(double x)
{
    const double x2 = x * x;
    double s = 1.0;
    for (int k = 12; k >= 1; --k)
        s = 1.0 - x2 / ((2.0 * k - 1.0) * (2.0 * k)) * s;
    return s;
}

double seriesArcSin(double r)
{
    // Beyond 1/2 the identity below keeps the argument of arcSinNear0 under 1/2: for r = 0.925 it
    // is sqrt(0.0375), about 0.194.
    if (std::fabs(r) <= 0.5)
        return arcSinNear0(r);
    // asin r = pi/2 - 2 asin(sqrt((1 - r) / 2)), where 1 - r is exact.
    const double y = kPi / 2.0 - 2.0 * arcSinNear0(std::sqrt((1.0 - std::fabs(r)) / 2.0));
    return r < 0.0 ? -y : y;
}

double normalUpper(double z)
{
    // NaN fails every comparison below and would reach millsRatio, where converting it to an int
    // depth is undefined.
    if (std::isnan(z))
        return z;
    if (z >= 0.0) {
        if (z < kContinuedFractionFrom)
            return 0.5 - normal_0_to_z(z);
        if (std::isinf(z))
            return 0.0;
        return phi(z) * millsRatio(z);
    }
    if (z > -kContinuedFractionFrom)
        return 0.5 + normal_0_to_z(-z);
    if (std::isinf(z))
        return 1.0;
    return 1.0 - phi(-z) * millsRatio(-z);
}

BivariateNormal::BivariateNormal(double rho)
    : BivariateNormal(rho, std::fabs(rho) < kHighCorrelation && rho == rho ? seriesArcSin(rho) : 0.0,
                      (1.0 - rho) * (1.0 + rho))
{
}

BivariateNormal BivariateNormal::atAngle(double theta)
{
    if (!(std::fabs(theta) <= kPi / 2.0))
        throw DomainError("cmmn::BivariateNormal::atAngle", "theta", theta);
    const double a = std::fabs(theta);
    // Near pi / 2 the cosine series cancels down to a small difference, so the sine of the
    // complement is used to keep the relative accuracy of 1 - rho^2.
    const double c = a > kPi / 4.0 ? seriesSin(kPi / 2.0 - a) : seriesCos(a);
    // Rounding could carry the sine just past 1, which the constructor would reject.
    const double rho = std::clamp(seriesSin(theta), -1.0, 1.0);
    return BivariateNormal(rho, theta, c * c);
}

BivariateNormal::BivariateNormal(double rho, double asr, double oneMinus) : rho_(rho), asr_(asr), oneMinus_(oneMinus)
{
    // Written as a negated range test so that NaN throws too.
    if (!(rho >= -1.0 && rho <= 1.0))
        throw DomainError("cmmn::BivariateNormal", "rho", rho);
    const double r = std::fabs(rho);
    branch_ = r < 0.3 ? 0 : r < 0.75 ? 1 : r < kHighCorrelation ? 2 : 3;
    const LegendreRule& gl = rule(branch_ == 3 ? 2 : branch_);
    nodes_ = gl.n;
    for (int i = 0; i < nodes_; ++i)
        w_[i] = gl.w[i];
    if (branch_ < 3) {
        for (int i = 0; i < nodes_; ++i) {
            // Maps the nodes from [-1, 1] to angles between 0 and asr_; a negative rho gives
            // negative angles and sines.
            sn_[i] = seriesSin(asr_ * (1.0 + gl.x[i]) / 2.0);
            inverseCos2_[i] = 1.0 / (1.0 - sn_[i] * sn_[i]);
        }
    } else {
        // Half the length of the interval from 0 to sqrt(1 - rho^2); orthant halves its own a to
        // the same value to scale the sum.
        const double a = std::sqrt(oneMinus_) / 2.0;
        for (int i = 0; i < nodes_; ++i) {
            xs_[i] = sqr(a * (gl.x[i] + 1.0));
            rs_[i] = std::sqrt(1.0 - xs_[i]);
        }
    }
}

double BivariateNormal::orthant(double h, double k, Tails th, Tails tk, bool negated) const
{
    if (branch_ < 3) {
        const double hs = (h * h + k * k) / 2.0;
        // At -rho each sine changes sign while its square stays, so negating hk lets the stored
        // nodes serve both signs.
        const double hk = negated ? -(h * k) : h * k;
        double e[20];
        for (int i = 0; i < nodes_; ++i)
            e[i] = (sn_[i] * hk - hs) * inverseCos2_[i];
        myExpBatch(e, e, nodes_);
        double sum = 0.0;
        for (int i = 0; i < nodes_; ++i)
            sum += w_[i] * e[i];
        const double asr = negated ? -asr_ : asr_;
        // The integral is a correction to the independent case. For h = k = 0 and rho = 0.5 the
        // exponentials are 1 and the weights sum to 2, giving 2 (pi / 6) / (4 pi) = 1/12, plus
        // 1/4, so 1/3.
        return sum * asr / (4.0 * kPi) + th.above * tk.above;
    }

    const bool positive = (rho_ > 0.0) != negated;
    if (!positive)
        k = -k;
    const double hk = h * k;
    double bvn = 0.0;
    if (oneMinus_ > 0.0) {
        const double as = oneMinus_;
        double a = std::sqrt(as);
        const double bs = sqr(h - k);
        const double c = (4.0 - hk) / 8.0;
        const double d = (12.0 - hk) / 16.0;
        const double exponent = -(bs / as + hk) / 2.0;
        if (exponent > -100.0)
            bvn = a * myExp(exponent) * (1.0 - c * (bs - as) * (1.0 - d * bs / 5.0) / 3.0 + c * d * as * as / 5.0);
        // For hk <= -100, b is at least 20 and a below 0.39, so the normal tail outweighs the
        // growing exponential and the term is negligible.
        if (-hk < 100.0) {
            const double b = std::sqrt(bs);
            bvn -= myExp(-hk / 2.0) * kSqrtTwoPi * normalUpper(b / a) * b * (1.0 - c * bs * (1.0 - d * bs / 5.0) / 3.0);
        }
        a = a / 2.0;
        // Both exponentials of every node as one batch; a node whose first
        // exponent is below -100 adds nothing.
        double e[40];
        for (int i = 0; i < nodes_; ++i) {
            e[i] = -(bs / xs_[i] + hk) / 2.0;
            e[nodes_ + i] = -hk * (1.0 - rs_[i]) / (2.0 * (1.0 + rs_[i]));
        }
        // The results go to a separate array because the exponents in e are tested again below.
        double x[40];
        myExpBatch(e, x, 2 * nodes_);
        for (int i = 0; i < nodes_; ++i) {
            if (e[i] > -100.0) {
                const double xs = xs_[i];
                const double sp = 1.0 + c * xs * (1.0 + d * xs);
                const double ep = x[nodes_ + i] / rs_[i];
                bvn += a * w_[i] * x[i] * (ep - sp);
            }
        }
        bvn = -bvn / kTwoPi;
    }
    // k is -k here when the correlation is negative.
    if (positive)
        return bvn + (h > k ? th.above : tk.above);
    bvn = -bvn;
    // At rho = -1 the orthant is the interval h < X < k, empty unless k > h. The tails still
    // belong to the original k, so tk.above is P(Z < k). The sign of h selects the smaller tails,
    // avoiding a difference of values near 1.
    if (k > h) {
        if (h < 0.0)
            bvn += tk.above - th.below;
        else
            bvn += th.above - tk.below;
    }
    return bvn;
}

// P(X > h, Y > k) at rho (negated: at -rho), either bound possibly infinite.
double BivariateNormal::anyOrthant(double h, double k, bool negated) const
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Infinite bounds must stop here, since orthant would form inf - inf. The +infinity test comes
    // first because that event is impossible whatever the other bound.
    if (h == inf || k == inf)
        return 0.0;
    if (h == -inf)
        return normalUpper(k);
    if (k == -inf)
        return normalUpper(h);
    return orthant(h, k, tails(h), tails(k), negated);
}

double BivariateNormal::upper(double h, double k) const
{
    const double p = anyOrthant(h, k, false);
    return p < 0.0 ? 0.0 : p;
}

double BivariateNormal::rectangle(double a1, double a2, double b1, double b2) const
{
    // An interval from -3 to -2 becomes 2 to 3. Reflecting one variable reverses the correlation,
    // reflecting both restores it, hence negated.
    const bool flipX = a2 <= 0.0;
    const bool flipY = b2 <= 0.0;
    const double h1 = flipX ? -a2 : a1;
    const double h2 = flipX ? -a1 : a2;
    const double k1 = flipY ? -b2 : b1;
    const double k2 = flipY ? -b1 : b2;
    const bool negated = flipX != flipY;
    const double p = (anyOrthant(h1, k1, negated) - anyOrthant(h1, k2, negated))
                     - (anyOrthant(h2, k1, negated) - anyOrthant(h2, k2, negated));
    return p < 0.0 ? 0.0 : p;
}

double BivariateNormal::density(double h, double k) const
{
    if (!(oneMinus_ > 0.0) || std::isinf(h) || std::isinf(k))
        return 0.0;
    const double q = h * h - 2.0 * rho_ * h * k + k * k;
    return myExp(-q / (2.0 * oneMinus_)) / (kTwoPi * std::sqrt(oneMinus_));
}

double BivariateNormal::densitySlope(double h, double k) const
{
    if (!(oneMinus_ > 0.0) || std::isinf(h) || std::isinf(k))
        return 0.0;
    const double q = h * h - 2.0 * rho_ * h * k + k * k;
    // The derivative of log density by rho, using dq/drho = -2hk; multiplying by the density gives
    // the slope.
    const double slope = rho_ / oneMinus_ + (h * k * oneMinus_ - rho_ * q) / (oneMinus_ * oneMinus_);
    return density(h, k) * slope;
}

}  // namespace cmmn
