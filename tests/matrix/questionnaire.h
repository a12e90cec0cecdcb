// Small synthetic questionnaires for the matrix tests: items cut from
// correlated normal answers, with chosen answers missing.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "import/item_coding.h"

namespace testsupport {

// `cuts[k]` are item k's thresholds on its latent answer, which loads
// `loading[k]` on one common factor; every `missingEvery[k]`-th case (from
// an offset of k) has no answer on item k (0: none missing).
inline import::ItemSet questionnaire(std::int32_t cases, const std::vector<std::vector<double>>& cuts,
                                     const std::vector<double>& loading, const std::vector<int>& missingEvery,
                                     unsigned seed = 7)
{
    std::mt19937_64 gen(seed);
    std::normal_distribution<double> normal;
    import::ItemSet set;
    set.path = "synthetic";
    set.rows = cases;
    set.items.resize(cuts.size());
    for (std::size_t k = 0; k < cuts.size(); ++k) {
        set.items[k].name = std::string("q").append(std::to_string(k + 1));
        set.items[k].column = k;
        for (std::size_t c = 0; c <= cuts[k].size(); ++c) {
            set.items[k].values.push_back(static_cast<double>(c + 1));
            set.items[k].categories.push_back(std::to_string(c + 1));
        }
    }
    for (std::int32_t i = 0; i < cases; ++i) {
        const double f = normal(gen);
        for (std::size_t k = 0; k < cuts.size(); ++k) {
            const double z = loading[k] * f + std::sqrt(1.0 - loading[k] * loading[k]) * normal(gen);
            std::int32_t code = 1;
            for (double t : cuts[k])
                code += z > t ? 1 : 0;
            const bool missing = missingEvery[k] > 0 && (i + static_cast<int>(k)) % missingEvery[k] == 0;
            set.items[k].codes.push_back(missing ? 0 : code);
            set.items[k].observed += missing ? 0 : 1;
        }
    }
    return set;
}

}  // namespace testsupport
