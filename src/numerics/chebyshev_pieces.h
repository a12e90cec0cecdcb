#pragma once

// A smooth non-negative function f on [lo, hi] as pieces of Chebyshev
// interpolants of one degree, each piece halved until its last coefficients
// are negligible, together with the interpolants of f times a few smooth
// weights (a change of variable's Jacobian, the moments' powers). Integrals
// and the cumulative integral come from the coefficients exactly, so a
// distribution's quantiles and level sets need no further values of f.

#include <array>
#include <functional>
#include <vector>

namespace cmmn {

class ChebyshevPieces {
public:
    static constexpr int kPoints = 24;
    static constexpr int kWeights = 3;
    using Function = std::function<double(double)>;

    ChebyshevPieces() = default;  // no pieces: every value and integral 0

    // Interpolates f and f w_c on [lo, hi], first cut at `cuts` (inside it,
    // ascending). A piece is kept when the last three coefficients of each
    // interpolant are within `tolerance` of 0, or it is narrower than
    // `narrowest`. weights[0] defines cumulative(); the others integral(c).
    ChebyshevPieces(const Function& f, const std::array<Function, kWeights>& weights, double lo, double hi,
                    const std::vector<double>& cuts, double tolerance, double narrowest);

    double lower() const noexcept { return pieces_.empty() ? 0.0 : pieces_.front().a; }
    double upper() const noexcept { return pieces_.empty() ? 0.0 : pieces_.back().b; }
    int evaluations() const noexcept { return evaluations_; }

    // f at x (0 outside [lo, hi]).
    double value(double x) const;
    // The integral of f w_c over [lo, hi].
    double integral(int c) const noexcept { return totals_[static_cast<std::size_t>(c)]; }
    // The integral of f w_0 from lo to x, and its inverse for 0 <= v <= integral(0).
    double cumulative(double x) const;
    double inverseCumulative(double v) const;

private:
    using Coefficients = std::array<double, kPoints>;
    struct Piece {
        double a = 0.0;
        double b = 0.0;
        Coefficients f{};                         // sum f_k T_k(t)
        std::array<Coefficients, kWeights> fw{};  // of f w_c
        std::array<double, kPoints + 1> ci{};     // the integral of f w_0 from t = -1
        double before = 0.0;                      // the integral of f w_0 over the pieces before it
        std::array<double, kWeights> mass{};
    };
    void fit(const Function& f, const std::array<Function, kWeights>& weights, double a, double b, double tolerance,
             double narrowest, int depth);
    const Piece& pieceAt(double x) const;

    std::vector<Piece> pieces_;
    std::array<double, kWeights> totals_{};
    int evaluations_ = 0;
};

}  // namespace cmmn
