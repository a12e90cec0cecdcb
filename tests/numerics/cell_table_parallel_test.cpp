// The cell table computed on the task pool must hold the bits of the table
// computed cell after cell with scalar nodes: every cell is its own integral,
// so only a cell computed from the wrong thresholds, written to the wrong
// place or raced over could differ.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include <tbb/global_control.h>

#include "numerics/cell_table.h"
#include "numerics/kept_densities.h"

namespace {

using cmmn::CalcPxy;
using cmmn::CellEvaluation;

// K - 1 ascending, unevenly spaced thresholds; `variant` 1 makes two of them
// equal (a middle category with no cases), 2 puts the outer ones far out.
std::vector<double> thresholds(std::int32_t K, int variant)
{
    std::vector<double> c;
    for (std::int32_t i = 1; i < K; ++i)
        c.push_back(-1.7 + 3.2 * i / K + 0.11 * std::sin(3.0 * i));
    if (variant == 1 && K >= 4)
        c[1] = c[2];
    if (variant == 2) {
        c.front() = -4.3;
        c.back() = 3.9;
    }
    return c;
}

bool sameTables(const CalcPxy& a, const CalcPxy& b)
{
    for (std::int32_t k = 0; k < a.Kx; ++k)
        for (std::int32_t h = 0; h < a.Ky; ++h)
            if (std::bit_cast<std::uint64_t>(a.P[k][h]) != std::bit_cast<std::uint64_t>(b.P[k][h]))
                return false;
    return true;
}

TEST(CellTableParallel, EveryModeGivesTheCellByCellScalarBits)
{
    for (std::int32_t Kx = 2; Kx <= 8; ++Kx) {
        for (std::int32_t Ky = 2; Ky <= 8; ++Ky) {
            const int variant = (Kx + Ky) % 3;
            const std::vector<double> cx = thresholds(Kx, variant);
            const std::vector<double> cy = thresholds(Ky, 2 - variant);
            for (const double rho : {-0.95, 0.0, 0.95}) {
                const CalcPxy reference(rho, Kx, Ky, cx.data(), cy.data(), CellEvaluation::AsWritten);
                const CalcPxy batched(rho, Kx, Ky, cx.data(), cy.data(), CellEvaluation::Batched);
                const CalcPxy fast(rho, Kx, Ky, cx.data(), cy.data(), CellEvaluation::Fast);
                const CalcPxy shared(rho, Kx, Ky, cx.data(), cy.data(), CellEvaluation::Shared);
                const CalcPxy sharedParallel(rho, Kx, Ky, cx.data(), cy.data(), CellEvaluation::SharedParallel);
                EXPECT_TRUE(sameTables(reference, batched)) << Kx << " x " << Ky << " rho " << rho;
                EXPECT_TRUE(sameTables(reference, fast)) << Kx << " x " << Ky << " rho " << rho;
                EXPECT_TRUE(sameTables(reference, shared)) << Kx << " x " << Ky << " rho " << rho;
                EXPECT_TRUE(sameTables(reference, sharedParallel)) << Kx << " x " << Ky << " rho " << rho;
            }
        }
    }
}

// The chains build their tables from several threads at once, each thread
// sharing its cells with the same pool; with the pool limited to one thread
// the cells run serially on the caller.
TEST(CellTableParallel, TablesFromSeveralThreadsAtOnceAndOnOneCore)
{
    const std::int32_t Kx = 6, Ky = 7;
    const std::vector<double> cx = thresholds(Kx, 0);
    const std::vector<double> cy = thresholds(Ky, 1);
    const double rhos[] = {-0.9, -0.3, 0.2, 0.75};
    std::vector<std::vector<double>> expected;
    for (const double rho : rhos) {
        const CalcPxy t(rho, Kx, Ky, cx.data(), cy.data(), CellEvaluation::AsWritten);
        expected.emplace_back();
        for (std::int32_t k = 0; k < Kx; ++k)
            expected.back().insert(expected.back().end(), t.P[k], t.P[k] + Ky);
    }
    const auto run = [&](CellEvaluation how) {
        std::vector<int> mismatches(4, 0);
        std::vector<std::thread> threads;
        for (int c = 0; c < 4; ++c) {
            threads.emplace_back([&, c] {
                for (int rep = 0; rep < 20; ++rep) {
                    const int j = (c + rep) % 4;
                    const CalcPxy t(rhos[j], Kx, Ky, cx.data(), cy.data(), how);
                    for (std::int32_t k = 0; k < Kx; ++k)
                        for (std::int32_t h = 0; h < Ky; ++h)
                            if (std::bit_cast<std::uint64_t>(t.P[k][h])
                                != std::bit_cast<std::uint64_t>(expected[j][k * Ky + h]))
                                ++mismatches[c];
                }
            });
        }
        for (std::thread& t : threads)
            t.join();
        return mismatches;
    };
    for (const CellEvaluation how : {CellEvaluation::Fast, CellEvaluation::SharedParallel})
        EXPECT_EQ(run(how), std::vector<int>(4, 0)) << "all cores, mode " << static_cast<int>(how);
    const tbb::global_control oneCore(tbb::global_control::max_allowed_parallelism, 1);
    for (const CellEvaluation how : {CellEvaluation::Fast, CellEvaluation::SharedParallel})
        EXPECT_EQ(run(how), std::vector<int>(4, 0)) << "one core, mode " << static_cast<int>(how);
}

// Densities kept from table to table must be those of the table at hand:
// the same kept set through correlations that subdivide differently, through
// tables of other thresholds and sizes (which must start it afresh, not read
// another table's nodes) and through both cuts of the groups.
TEST(CellTableParallel, DensitiesKeptFromTableToTableGiveEachTablesBits)
{
    struct Shape {
        std::int32_t Kx, Ky;
        int variant;
    };
    const Shape shapes[] = {{6, 6, 0}, {6, 6, 2}, {4, 9, 1}, {6, 6, 0}, {2, 3, 0}};
    cmmn::KeptDensities kept;
    int compared = 0;
    for (const CellEvaluation how : {CellEvaluation::SharedParallel, CellEvaluation::Shared}) {
        for (int pass = 0; pass < 2; ++pass) {
            for (const Shape& sh : shapes) {
                const std::vector<double> cx = thresholds(sh.Kx, sh.variant);
                const std::vector<double> cy = thresholds(sh.Ky, 2 - sh.variant);
                for (const double rho : {0.75, -0.95, 0.3, 0.999, 0.75}) {
                    const CalcPxy reference(rho, sh.Kx, sh.Ky, cx.data(), cy.data(), CellEvaluation::AsWritten);
                    const CalcPxy t(rho, sh.Kx, sh.Ky, cx.data(), cy.data(), how, &kept);
                    EXPECT_TRUE(sameTables(reference, t)) << sh.Kx << " x " << sh.Ky << " variant " << sh.variant
                                                          << " rho " << rho << " mode " << static_cast<int>(how);
                    EXPECT_EQ(reference.depth_limit_hits, t.depth_limit_hits);
                    ++compared;
                }
            }
        }
    }
    EXPECT_EQ(compared, 2 * 5 * 5 * 2);
}

}  // namespace
