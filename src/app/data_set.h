// What the data stage hands on to the estimation stage.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sampler/chain_data.h"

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

// The view of the data that every chain of the run is initialised from.
inline MyMCMC::ChainData chainData(const DataSet& d)
{
    return {d.Kx, d.Ky, d.N, d.X.data(), d.Y.data(), d.Cx.data(), d.Cy.data()};
}

}  // namespace app
