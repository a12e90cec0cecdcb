/*
 * Derives each item's thresholds from its cumulative answer shares, passed through calc_z_normal.
 * Codes are counted and checked first, and input that breaks a rule throws instead of giving a
 * partial result.
 */
#include "joint/joint_data.h"

#include "numerics/root_finders.h"

#include <stdexcept>

namespace joint {

std::vector<std::vector<double>> observedThresholds(const JointData& data)
{
    std::vector<std::vector<double>> thresholds;
    for (std::int32_t j = 0; j < data.items(); ++j) {
        const std::int32_t K = data.categories[j];
        if (K < 2 || data.codes[j].size() != static_cast<std::size_t>(data.cases))
            throw std::invalid_argument("joint::observedThresholds: an item needs two categories and every case");
        // Slot 0 counts the code 0, which is left out of the shares' denominator.
        std::vector<std::int64_t> counts(K + 1, 0);
        for (std::int32_t code : data.codes[j]) {
            if (code < 0 || code > K)
                throw std::invalid_argument("joint::observedThresholds: a code outside 0..K");
            ++counts[code];
        }
        const std::int64_t observed = data.cases - counts[0];
        std::vector<double> item;
        std::int64_t below = 0;
        // Counts of 2, 5 and 3 give shares 0.2 and 0.7, so K = 3 yields two thresholds. Refusing
        // empty categories keeps the shares strictly rising.
        for (std::int32_t k = 1; k < K; ++k) {
            if (counts[k] == 0)
                throw std::invalid_argument("joint::observedThresholds: a category without answers");
            below += counts[k];
            item.push_back(calcC::calc_z_normal(static_cast<double>(below) / static_cast<double>(observed)));
        }
        // The loop stops before K; an empty last category would have made the final share 1.
        if (counts[K] == 0)
            throw std::invalid_argument("joint::observedThresholds: a category without answers");
        thresholds.push_back(std::move(item));
    }
    return thresholds;
}

}  // namespace joint
