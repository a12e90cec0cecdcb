// A synthetic questionnaire with a known structure, the same on every run
// and platform (the program's own generator from its fixed seed): items in
// groups of five, each group measuring one of several correlated traits,
// answers cut into categories at fixed thresholds, some answers missing.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "random/rnp2to191.h"

namespace examples {

struct SyntheticQuestionnaire {
    std::vector<std::string> names;              // item names
    std::vector<std::vector<std::int32_t>> answers;  // per item, per case: 1..K, 0 when missing
};

// `missingRate`: the chance of each answer being missing.
inline SyntheticQuestionnaire syntheticQuestionnaire(int items, int cases, int categories, double missingRate)
{
    constexpr double kTraitCorrelation = 0.3;
    const int traits = (items + 4) / 5;
    rnp2to191::RNP2to191 rn;
    SyntheticQuestionnaire q;
    q.answers.assign(static_cast<std::size_t>(items), std::vector<std::int32_t>(static_cast<std::size_t>(cases)));
    for (int k = 0; k < items; ++k)
        q.names.push_back(std::string(1, static_cast<char>('A' + k / 5)) + std::to_string(k % 5 + 1));
    std::vector<double> trait(static_cast<std::size_t>(traits));
    for (int i = 0; i < cases; ++i) {
        const double common = rn.normalMS(0.0, 1.0);
        for (double& t : trait)
            t = std::sqrt(kTraitCorrelation) * common + std::sqrt(1.0 - kTraitCorrelation) * rn.normalMS(0.0, 1.0);
        for (int k = 0; k < items; ++k) {
            const double loading = 0.45 + 0.1 * (k % 4);  // 0.45 .. 0.75
            const double z = loading * trait[static_cast<std::size_t>(k / 5)]
                              + std::sqrt(1.0 - loading * loading) * rn.normalMS(0.0, 1.0);
            // Even steps over [-1.6, 1.6], shifted a little per item.
            std::int32_t code = 1;
            for (int c = 1; c < categories; ++c) {
                const double cut = -1.6 + 3.2 * (c - 1) / (categories - 2 > 0 ? categories - 2 : 1) + 0.05 * (k % 3);
                code += z > cut ? 1 : 0;
            }
            const bool missing = rn.uni() < missingRate;
            q.answers[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)] = missing ? 0 : code;
        }
    }
    return q;
}

}  // namespace examples
