/*
 * Tests a correlation matrix given as a flat list of pairs for positive definiteness.
 * checkDefiniteness first has completeItems drop items until no pair lacks its value, then builds
 * the full matrix of the rest and takes its smallest eigenvalue. Only when that is not positive
 * does it use the eigenvector to rank the pairs responsible. Item numbers in the result are those
 * of the caller, not places in the reduced matrix.
 */
#include "diagnostics/definiteness.h"

#include <Eigen/Eigenvalues>

#include <algorithm>
#include <stdexcept>

namespace diagnostics {

namespace {

// The place of the pair of items i < j among the pairs of n items: rows
// 0..i-1 of the upper triangle hold (n-1) + (n-2) + ... + (n-i) pairs.
std::size_t pairPlace(std::size_t i, std::size_t j, std::size_t n) { return i * (2 * n - i - 1) / 2 + (j - i - 1); }

// Accepts the pair in either order, but i and j must differ: the diagonal is not stored.
const std::optional<double>& correlation(std::span<const std::optional<double>> r, std::size_t i, std::size_t j,
                                         std::size_t n)
{
    if (i > j)
        std::swap(i, j);
    return r[pairPlace(i, j, n)];
}

// With four items and the pairs 0-1 and 0-2 missing, item 0 lacks two and is dropped; items 1, 2
// and 3 remain complete. On a tie the strict comparison drops the earliest item.
std::vector<std::size_t> completeItems(std::span<const std::optional<double>> r, std::size_t n,
                                       std::vector<std::size_t>& leftOut)
{
    std::vector<std::size_t> kept(n);
    for (std::size_t i = 0; i < n; ++i)
        kept[i] = i;
    // Counts are taken afresh after each drop, since removing one item can complete others. The
    // loop ends at the latest with one item, which has no pairs.
    for (;;) {
        std::size_t worst = 0, worstCount = 0;
        for (std::size_t a = 0; a < kept.size(); ++a) {
            std::size_t missing = 0;
            for (std::size_t b = 0; b < kept.size(); ++b)
                if (a != b && !correlation(r, kept[a], kept[b], n))
                    ++missing;
            if (missing > worstCount) {
                worst = a;
                worstCount = missing;
            }
        }
        if (worstCount == 0)
            return kept;
        leftOut.push_back(kept[worst]);
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(worst));
    }
}

}  // namespace

DefinitenessCheck checkDefiniteness(std::span<const std::optional<double>> correlations, std::size_t n)
{
    if (correlations.size() != n * (n - 1) / 2)
        throw std::invalid_argument("checkDefiniteness: not one correlation for each pair of the items");
    DefinitenessCheck check;
    for (const std::optional<double>& r : correlations)
        if (!r)
            ++check.missingPairs;
    check.covered = completeItems(correlations, n, check.leftOut);
    // Items were dropped worst first; the caller gets them in ascending order.
    std::sort(check.leftOut.begin(), check.leftOut.end());
    const auto m = static_cast<Eigen::Index>(check.covered.size());
    if (m < 2)
        return check;
    Eigen::MatrixXd R = Eigen::MatrixXd::Identity(m, m);
    for (Eigen::Index a = 0; a < m; ++a)
        for (Eigen::Index b = a + 1; b < m; ++b) {
            const std::size_t i = check.covered[static_cast<std::size_t>(a)];
            const std::size_t j = check.covered[static_cast<std::size_t>(b)];
            // The value exists because completeItems kept only complete items, and i < j holds
            // because erasing leaves them ascending.
            R(a, b) = R(b, a) = *correlations[pairPlace(i, j, n)];
        }
    const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(R);
    // Eigen sorts the eigenvalues in increasing order, so the first is the smallest.
    check.smallestEigenvalue = solver.eigenvalues()(0);
    check.positiveDefinite = *check.smallestEigenvalue > 0.0;
    if (check.positiveDefinite)
        return check;
    // The smallest eigenvalue is v'Rv = 1 + 2 * sum over pairs of r_ij v_i v_j:
    // the pairs with the most negative terms hold it down.
    const Eigen::VectorXd v = solver.eigenvectors().col(0);
    for (Eigen::Index a = 0; a < m; ++a)
        for (Eigen::Index b = a + 1; b < m; ++b) {
            // With r01 = r02 = 0.9 and r12 = -0.9, v is (1, -1, -1) / sqrt(3): each share is -0.3
            // and the eigenvalue is 1 + 2 * (-0.9) = -0.8.
            const double share = R(a, b) * v(a) * v(b);
            if (share < 0.0)
                check.pulling.push_back({check.covered[static_cast<std::size_t>(a)],
                                         check.covered[static_cast<std::size_t>(b)], share});
        }
    std::sort(check.pulling.begin(), check.pulling.end(),
              [](const PullingPair& x, const PullingPair& y) { return x.share < y.share; });
    if (check.pulling.size() > kPullingPairsNamed)
        check.pulling.resize(kPullingPairsNamed);
    return check;
}

}  // namespace diagnostics
