/*
 * Gives the chains a correlation matrix to start from by fitting the pairs of items one by one and
 * then repairing the result. Estimates made pair by pair from different cases need not fit
 * together into a positive-definite matrix, and the sampler refuses a start that is not one. The
 * repair works on its own as well, for a caller that already has the pairwise estimates.
 */
#include "joint/start_matrix.h"

#include "diagnostics/model_fit.h"

#include <Eigen/Eigenvalues>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>

namespace joint {

namespace {

// The ML estimate of a pair of items from the cases that answer both.
double pairEstimate(const JointData& data, const std::vector<std::vector<double>>& thresholds, int a, int b)
{
    std::vector<std::int32_t> x;
    std::vector<std::int32_t> y;
    for (std::int32_t i = 0; i < data.cases; ++i)
        if (data.codes[a][i] != 0 && data.codes[b][i] != 0) {
            x.push_back(data.codes[a][i]);
            y.push_back(data.codes[b][i]);
        }
    if (x.empty())
        return 0.0;
    const auto counts = diagnostics::tableCounts(x, y, data.categories[a], data.categories[b]);
    diagnostics::TableData table;
    table.Kx = data.categories[a];
    table.Ky = data.categories[b];
    table.counts = counts;
    table.Cx = thresholds[a];
    table.Cy = thresholds[b];
    return diagnostics::fitModel(table).estimate;
}

}  // namespace

std::vector<double> positiveDefinite(const std::vector<double>& r, int p)
{
    // Correlations 0.9, 0.9 and -0.9 among three items give the eigenvalues 1.9, 1.9 and -0.8.
    // Raising -0.8 to 0.05 makes the diagonal 1.283, and rescaling turns 0.9 into about 0.48.
    Eigen::MatrixXd m(p, p);
    for (int i = 0; i < p; ++i)
        for (int j = 0; j < p; ++j)
            m(i, j) = r[i * p + j];
    Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(m);
    Eigen::VectorXd values = solver.eigenvalues();
    for (int i = 0; i < p; ++i)
        values(i) = std::max(values(i), kStartEigenvalueFloor);
    const Eigen::MatrixXd raised = solver.eigenvectors() * values.asDiagonal() * solver.eigenvectors().transpose();
    std::vector<double> out(static_cast<std::size_t>(p) * p);
    // Dividing rows and columns by positive roots keeps the matrix positive definite, though its
    // smallest eigenvalue can end below the floor.
    for (int i = 0; i < p; ++i)
        for (int j = 0; j < p; ++j)
            out[i * p + j] = i == j ? 1.0 : raised(i, j) / std::sqrt(raised(i, i) * raised(j, j));
    return out;
}

std::vector<double> startMatrix(const JointData& data, const std::vector<std::vector<double>>& thresholds)
{
    const int p = data.items();
    std::vector<double> r(static_cast<std::size_t>(p) * p, 0.0);
    for (int i = 0; i < p; ++i)
        r[i * p + i] = 1.0;
    // Each pair on its own, side by side: the same bits on any number of threads.
    tbb::parallel_for(0, p * p, [&](int k) {
        // k runs over all p x p cells and the test keeps the upper triangle: for p = 3, k = 5 is
        // the pair (1, 2). A task writes just its pair's two cells, so no two tasks touch the same
        // one.
        const int i = k / p;
        const int j = k % p;
        if (i < j) {
            const double e = pairEstimate(data, thresholds, i, j);
            r[i * p + j] = e;
            r[j * p + i] = e;
        }
    });
    return positiveDefinite(r, p);
}

}  // namespace joint
