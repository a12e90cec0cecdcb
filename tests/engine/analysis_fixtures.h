// Data sets for the analysis tests, made without the data stage: a small
// table whose chains are quick, and a large square table whose every
// likelihood evaluation takes long.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/data_set.h"
#include "numerics/correlation.h"
#include "numerics/root_finders.h"

namespace testsupport {

// Codes and thresholds from the marginal proportions, as the data stage makes them.
inline engine::DataSet dataSetOf(std::int32_t Kx, std::int32_t Ky, std::vector<std::int32_t> X,
                                 std::vector<std::int32_t> Y)
{
    engine::DataSet d;
    d.Kx = Kx;
    d.Ky = Ky;
    d.N = static_cast<std::int32_t>(X.size());
    d.X = std::move(X);
    d.Y = std::move(Y);
    d.r = cmmn::CalcCor(d.X.data(), d.Y.data(), d.N);
    auto thresholds = [&d](const std::vector<std::int32_t>& codes, std::int32_t k) {
        std::vector<double> c;
        std::int32_t below = 0;
        for (std::int32_t j = 1; j < k; ++j) {
            for (std::int32_t v : codes)
                below += v == j;
            c.push_back(calcC::calc_z_normal(static_cast<double>(below) / d.N));
        }
        return c;
    };
    d.Cx = thresholds(d.X, Kx);
    d.Cy = thresholds(d.Y, Ky);
    return d;
}

// 3 x 3 codes with a positive association, 100 cases.
inline engine::DataSet smallDataSet()
{
    std::vector<std::int32_t> X, Y;
    const int counts[3][3] = {{20, 8, 2}, {9, 25, 9}, {3, 7, 17}};
    for (int k = 0; k < 3; ++k)
        for (int h = 0; h < 3; ++h)
            for (int c = 0; c < counts[k][h]; ++c) {
                X.push_back(k + 1);
                Y.push_back(h + 1);
            }
    return dataSetOf(3, 3, std::move(X), std::move(Y));
}

// k x k codes, every category used, the second code near the first.
inline engine::DataSet squareDataSet(std::int32_t k)
{
    std::vector<std::int32_t> X, Y;
    for (std::int32_t i = 0; i < 4 * k * k; ++i) {
        const std::int32_t x = i % k;
        X.push_back(x + 1);
        Y.push_back((x + (i / k) % 5) % k + 1);
    }
    return dataSetOf(k, k, std::move(X), std::move(Y));
}

}  // namespace testsupport
