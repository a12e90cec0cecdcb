#include "matrix/definiteness.h"

#include <Eigen/Eigenvalues>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "import/decimal_text.h"

namespace matrix {

namespace {

bool estimated(const MatrixRun& run, std::size_t i, std::size_t j, std::size_t n)
{
    if (i > j)
        std::swap(i, j);
    return run.pairs[pairIndex(i, j, n)].status == PairStatus::estimated;
}

std::vector<std::size_t> completeItems(const MatrixRun& run, std::size_t n, std::vector<std::size_t>& leftOut)
{
    std::vector<std::size_t> kept(n);
    for (std::size_t i = 0; i < n; ++i)
        kept[i] = i;
    for (;;) {
        std::size_t worst = 0, worstCount = 0;
        for (std::size_t a = 0; a < kept.size(); ++a) {
            std::size_t missing = 0;
            for (std::size_t b = 0; b < kept.size(); ++b)
                if (a != b && !estimated(run, kept[a], kept[b], n))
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

std::string fixed4(double v, const platform::RegionalSymbols& symbols)
{
    // Four decimals are enough to see the size of an eigenvalue; the files
    // carry the figures in full. The digits are the same whatever the
    // symbols, which only replace the point and the minus.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
    std::string text;
    for (const char* c = buf; c != r.ptr; ++c) {
        if (*c == '.')
            text += symbols.decimalSeparator;
        else if (*c == '-')
            text += symbols.minusSign;
        else
            text += *c;
    }
    return text;
}

}  // namespace

DefinitenessCheck checkDefiniteness(const MatrixRun& run, std::size_t n)
{
    DefinitenessCheck check;
    for (const PairResult& p : run.pairs)
        if (p.status != PairStatus::estimated)
            ++check.missingPairs;
    check.covered = completeItems(run, n, check.leftOut);
    std::sort(check.leftOut.begin(), check.leftOut.end());
    const auto m = static_cast<Eigen::Index>(check.covered.size());
    if (m < 2)
        return check;
    Eigen::MatrixXd R = Eigen::MatrixXd::Identity(m, m);
    for (Eigen::Index a = 0; a < m; ++a)
        for (Eigen::Index b = a + 1; b < m; ++b) {
            const std::size_t i = check.covered[static_cast<std::size_t>(a)];
            const std::size_t j = check.covered[static_cast<std::size_t>(b)];
            R(a, b) = R(b, a) = *run.pairs[pairIndex(i, j, n)].figures.mean;  // an estimated pair has its mean
        }
    const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(R);
    check.smallestEigenvalue = solver.eigenvalues()(0);
    check.positiveDefinite = *check.smallestEigenvalue > 0.0;
    if (check.positiveDefinite)
        return check;
    // The smallest eigenvalue is v'Rv = 1 + 2 * sum over pairs of r_ij v_i v_j:
    // the pairs with the most negative terms hold it down.
    const Eigen::VectorXd v = solver.eigenvectors().col(0);
    for (Eigen::Index a = 0; a < m; ++a)
        for (Eigen::Index b = a + 1; b < m; ++b) {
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

std::string describeDefiniteness(const DefinitenessCheck& check, const std::vector<std::string>& names,
                                 const platform::RegionalSymbols& symbols)
{
    std::string text;
    if (check.missingPairs > 0) {
        text += import::decimalText(static_cast<std::int64_t>(check.missingPairs))
                + (check.missingPairs == 1 ? " pair has" : " pairs have") + " no estimate, so the check covers "
                + import::decimalText(static_cast<std::int64_t>(check.covered.size())) + " of the "
                + import::decimalText(static_cast<std::int64_t>(check.covered.size() + check.leftOut.size()))
                + " items";
        if (!check.leftOut.empty()) {
            text += " (left out:";
            for (std::size_t k = 0; k < check.leftOut.size(); ++k)
                text += (k ? ", " : " ") + names[check.leftOut[k]];
            text += ")";
        }
        text += ". ";
    }
    if (!check.smallestEigenvalue)
        return text + "Fewer than two items have all their pairs estimated; the matrix of posterior means "
                      "cannot be checked.";
    text += "Smallest eigenvalue of the matrix of posterior means: " + fixed4(*check.smallestEigenvalue, symbols) + ". ";
    if (check.positiveDefinite)
        return text + "The matrix is positive definite.";
    text += "The matrix is not positive definite, so a factor analysis or a structural equation model "
            "cannot use it as it is; it has not been smoothed. The pairs that pull the smallest eigenvalue "
            "below zero most:";
    for (std::size_t k = 0; k < check.pulling.size(); ++k)
        text += (k ? ", " : " ") + names[check.pulling[k].first] + "–" + names[check.pulling[k].second];
    return text + ".";
}

}  // namespace matrix
