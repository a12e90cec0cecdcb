// What the data stage hands on to the estimation stage.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

struct DataSet {
    std::int32_t Kx = 0;
    std::int32_t Ky = 0;
    std::int32_t N = 0;
    std::vector<std::int32_t> X;  // N codes 1..Kx, file order
    std::vector<std::int32_t> Y;  // N codes 1..Ky
    double r = 0.0;               // Pearson correlation of the codes
    std::vector<double> Cx;       // Kx - 1 thresholds, ascending
    std::vector<double> Cy;       // Ky - 1 thresholds, ascending
};

}  // namespace app
