// A 3 x 3 table of ordinal codes with a clear positive association, and
// thresholds in the usual range; enough for the likelihood to matter.
#pragma once

#include <cstdint>
#include <vector>

#include "sampler/chain_data.h"

struct SmallTable {
    std::vector<std::int32_t> X;
    std::vector<std::int32_t> Y;
    std::vector<double> Cx{-0.5, 0.6};
    std::vector<double> Cy{-0.3, 0.4};

    // counts[k][h] cases of codes (k + 1, h + 1), repeated `times` over.
    explicit SmallTable(int times = 1)
    {
        const int counts[3][3] = {{20, 8, 2}, {9, 25, 9}, {3, 7, 17}};
        for (int t = 0; t < times; ++t)
            for (int k = 0; k < 3; ++k)
                for (int h = 0; h < 3; ++h)
                    for (int c = 0; c < counts[k][h]; ++c) {
                        X.push_back(k + 1);
                        Y.push_back(h + 1);
                    }
    }

    std::int32_t N() const { return static_cast<std::int32_t>(X.size()); }

    MyMCMC::ChainData data() const { return {3, 3, N(), X.data(), Y.data(), Cx.data(), Cy.data()}; }
};
