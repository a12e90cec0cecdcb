// A chain with batched nodes and cells on the task pool must walk exactly the
// path of the single-threaded chain with scalar nodes: one last-bit
// difference in a log-likelihood changes an acceptance sooner or later and
// every state after it.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include <tbb/global_control.h>

#include "numerics/cell_table.h"
#include "sampler/mcmc_polychoric.h"

namespace {

using cmmn::CellEvaluation;
using MyMCMC::MCMCPolyChoric;

// A Kx x Ky table of about 1000 cases drawn to the cell probabilities at
// `rho`, with uneven thresholds.
struct Table {
    std::int32_t Kx, Ky;
    std::vector<double> Cx, Cy;
    std::vector<std::int32_t> X, Y;

    Table(std::int32_t vKx, std::int32_t vKy, double rho) : Kx(vKx), Ky(vKy)
    {
        for (std::int32_t i = 1; i < Kx; ++i)
            Cx.push_back(-1.4 + 2.9 * i / Kx + 0.1 * std::sin(2.0 * i));
        for (std::int32_t i = 1; i < Ky; ++i)
            Cy.push_back(-1.2 + 2.5 * i / Ky + 0.1 * std::cos(2.0 * i));
        const cmmn::CalcPxy p(rho, Kx, Ky, Cx.data(), Cy.data(), CellEvaluation::AsWritten);
        for (std::int32_t k = 0; k < Kx; ++k)
            for (std::int32_t h = 0; h < Ky; ++h)
                for (int c = 0; c < std::lround(1000.0 * p.P[k][h]); ++c) {
                    X.push_back(k + 1);
                    Y.push_back(h + 1);
                }
    }
};

std::unique_ptr<MCMCPolyChoric> chain(const Table& t, CellEvaluation how, std::int32_t njump, std::int32_t nsimu,
                                      double start)
{
    auto c = std::make_unique<MCMCPolyChoric>();
    c->Init("levers", njump, nsimu, t.Kx, t.Ky, static_cast<std::int32_t>(t.X.size()), t.X.data(), t.Y.data(),
            start, t.Cx.data(), t.Cy.data(), 0.05);
    c->cells = how;
    return c;
}

// Index of the first state that differs in any bit, or -1.
int firstDifference(const MCMCPolyChoric& a, const MCMCPolyChoric& b)
{
    for (std::int32_t i = 0; i <= a.NSimu; ++i)
        if (std::bit_cast<std::uint64_t>(a.rho[i]) != std::bit_cast<std::uint64_t>(b.rho[i]))
            return i;
    return -1;
}

TEST(Levers, ChainWithAllLeversWalksTheSingleThreadedScalarPath)
{
    const std::int32_t sizes[][2] = {{2, 2}, {3, 5}, {5, 5}, {6, 6}, {8, 3}, {8, 8}};
    for (const auto& size : sizes) {
        for (const double rho : {-0.95, 0.0, 0.95}) {
            const Table t(size[0], size[1], rho);
            // Near +-0.95 some proposals leave (-1, 1) and take the other branch.
            std::unique_ptr<MCMCPolyChoric> reference;
            {
                const tbb::global_control oneCore(tbb::global_control::max_allowed_parallelism, 1);
                reference = chain(t, CellEvaluation::AsWritten, 1, 150, rho);
                reference->do_mcmc();
            }
            for (const CellEvaluation how :
                 {CellEvaluation::Fast, CellEvaluation::Shared, CellEvaluation::SharedParallel}) {
                auto fast = chain(t, how, 1, 150, rho);
                fast->do_mcmc();
                const auto what = [&] {
                    return testing::Message() << size[0] << " x " << size[1] << " rho " << rho << " mode "
                                              << static_cast<int>(how);
                };
                EXPECT_EQ(firstDifference(*reference, *fast), -1) << what();
                EXPECT_EQ(reference->cnt_rho, fast->cnt_rho) << what();
            }
            // The path is a real one: some proposals accepted, some not.
            EXPECT_GT(reference->cnt_rho, 0);
            EXPECT_LT(reference->cnt_rho, 150);
        }
    }
}

// As in the main stage: four chains on four threads, all of them sharing the
// one pool for their cells.
TEST(Levers, FourChainsOnTheirThreadsMatchTheirScalarRuns)
{
    const Table t(6, 6, 0.75);
    std::vector<std::unique_ptr<MCMCPolyChoric>> reference, fast;
    {
        const tbb::global_control oneCore(tbb::global_control::max_allowed_parallelism, 1);
        for (std::int32_t j = 1; j <= 4; ++j) {
            reference.push_back(chain(t, CellEvaluation::AsWritten, j, 100, 0.7));
            reference.back()->do_mcmc();
        }
    }
    for (const CellEvaluation how : {CellEvaluation::Fast, CellEvaluation::SharedParallel}) {
        fast.clear();
        std::vector<std::thread> threads;
        for (std::int32_t j = 1; j <= 4; ++j) {
            fast.push_back(chain(t, how, j, 100, 0.7));
            threads.emplace_back([c = fast.back().get()] { c->do_mcmc(); });
        }
        for (std::thread& th : threads)
            th.join();
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(firstDifference(*reference[j], *fast[j]), -1) << "chain " << j << " mode " << static_cast<int>(how);
            EXPECT_EQ(reference[j]->cnt_rho, fast[j]->cnt_rho) << "chain " << j << " mode " << static_cast<int>(how);
        }
    }
    // Different substreams: the four paths are not one path repeated.
    EXPECT_NE(firstDifference(*reference[0], *reference[1]), -1);
}

}  // namespace
