// The data of one analysis: what the data stage hands on to the estimation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sampler/chain_data.h"

namespace engine {

struct DataSet {
    std::int32_t Kx = 0;
    std::int32_t Ky = 0;
    std::int32_t N = 0;
    std::vector<std::int32_t> X;  // N codes 1..Kx, file order (empty when `table` is given)
    std::vector<std::int32_t> Y;  // N codes 1..Ky
    // Kx x Ky counts of the cases, row by row, for a pair whose cases no
    // report lists (a pair of the matrix): all the estimation reads, so its
    // cases are not kept. Empty for a file's pair, whose X and Y are there.
    std::vector<std::int32_t> table;
    std::string firstName;        // the variables' names as the file gives them
    std::string secondName;
    std::vector<std::int32_t> countX;  // Kx marginal counts of codes 1..Kx
    std::vector<std::int32_t> countY;  // Ky marginal counts
    double r = 0.0;               // Pearson correlation of the codes
    std::vector<double> cumx;     // Kx - 1 cumulative proportions
    std::vector<double> cumy;     // Ky - 1 cumulative proportions
    std::vector<double> Cx;       // Kx - 1 thresholds, ascending
    std::vector<double> Cy;       // Ky - 1 thresholds, ascending
};

// The view of the data that every chain of the run is initialised from.
inline MyMCMC::ChainData chainData(const DataSet& d)
{
    return {d.Kx, d.Ky, d.N, d.X.data(), d.Y.data(), d.Cx.data(), d.Cy.data(),
            d.table.empty() ? nullptr : d.table.data()};
}

}  // namespace engine
