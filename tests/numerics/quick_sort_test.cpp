/*
 * Checks the in-place sort cmmn::qSort against std::sort and against written-out results. Both
 * bounds are inclusive indices, so the first test passes 0 and size - 1, and the second checks
 * that elements outside the range stay put and that a range with fewer than two elements changes
 * nothing.
 */
#include "numerics/quick_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// Yields multiples of 0.125 starting at -3.0, which a double holds exactly: 7 distinct values span
// -3.0 to -2.25, so 2000 of them are full of ties. The fixed seed repeats the sequence from run to
// run.
std::vector<double> random_values(int n, int distinct, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> pick(0, distinct - 1);
    std::vector<double> values(n);
    for (double& v : values) {
        v = pick(generator) * 0.125 - 3.0;
    }
    return values;
}

TEST(QSort, SortsLikeStdSort)
{
    struct Row {
        const char* name;
        std::vector<double> values;
    };
    std::vector<double> ascending(500);
    for (int i = 0; i < 500; ++i) {
        ascending[i] = i * 0.5 - 100.0;
    }
    std::vector<double> descending(ascending.rbegin(), ascending.rend());
    const Row rows[] = {
        {"two", {2.0, 1.0}},
        {"equal runs", {3, 1, 3, 3, 2, 2, 1, 3, 3, 3, 1, 2, 2, 2}},
        {"all equal", std::vector<double>(257, 0.25)},
        {"ascending", ascending},
        {"descending", descending},
        {"random with many ties", random_values(2000, 7, 1)},
        {"random", random_values(12000, 1 << 30, 2)},
        {"signed zeros and extremes", {0.0, -1e308, 1e-300, -0.0, 5.0, -1e-300, 1e308}},
    };
    for (const Row& row : rows) {
        std::vector<double> got = row.values;
        std::vector<double> expected = row.values;
        std::sort(expected.begin(), expected.end());
        cmmn::qSort(got.data(), 0, static_cast<std::int32_t>(got.size()) - 1);
        // -0.0 equals 0.0 under ==, so either order of the two zeros passes.
        EXPECT_EQ(got, expected) << row.name;
    }
}

TEST(QSort, TouchesOnlyTheGivenRange)
{
    const std::array<double, 10> original = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    std::array<double, 10> d = original;
    cmmn::qSort(d.data(), 2, 6);
    EXPECT_EQ(d, (std::array<double, 10>{9, 8, 3, 4, 5, 6, 7, 2, 1, 0}));

    for (auto [lb, ub] : {std::pair{4, 4}, std::pair{7, 2}, std::pair{0, -1}}) {
        d = original;
        cmmn::qSort(d.data(), lb, ub);
        EXPECT_EQ(d, original) << "Lb = " << lb << ", Ub = " << ub;
    }
}

}  // namespace
