// The groups of a cell table pass density and distribution values from one
// cell to the next; whatever they pass must be what the receiving cell would
// have computed, so the table keeps the bits of its cells computed one by
// one, however the groups are cut into tasks and in whatever order the tasks
// run. And the sharing must really happen: the distribution values computed
// fall by about a third.

#include "numerics/cell_groups.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "numerics/adaptive_gl.h"
#include "numerics/bivariate_integrands.h"
#include "numerics/cell_table.h"
#include "numerics/exp_log.h"

namespace {

using cmmn::CalcPxy;
using cmmn::CellEvaluation;
using cmmn::TablePieces;

std::vector<double> thresholds(std::int32_t K, double spread)
{
    std::vector<double> c;
    for (std::int32_t i = 1; i < K; ++i)
        c.push_back(spread * (-1.6 + 3.1 * i / K + 0.1 * std::sin(3.0 * i)));
    return c;
}

struct Table {
    std::int32_t Kx, Ky;
    std::vector<std::vector<double>> rows;
    std::vector<double*> P;
    Table(std::int32_t vKx, std::int32_t vKy) : Kx(vKx), Ky(vKy), rows(vKx, std::vector<double>(vKy, -1.0))
    {
        for (auto& r : rows)
            P.push_back(r.data());
    }
};

TEST(CellGroups, AnyCutAndAnyOrderGivesTheCellByCellBits)
{
    for (const auto& [Kx, Ky] : {std::pair{2, 2}, {2, 5}, {5, 2}, {3, 3}, {6, 6}, {4, 9}}) {
        const std::vector<double> cx = thresholds(Kx, 1.0), cy = thresholds(Ky, 1.3);
        for (const double rho : {-0.9, 0.0, 0.75}) {
            const CalcPxy reference(rho, Kx, Ky, cx.data(), cy.data(), CellEvaluation::AsWritten);
            // Width 0 stands for the cut used on several cores.
            for (std::int32_t width = 0; width <= Ky + 1; ++width) {
                Table t(Kx, Ky);
                const TablePieces pieces = width == 0 ? TablePieces::forCores(Kx, Ky) : TablePieces(Kx, Ky, width);
                for (std::int32_t i = pieces.count() - 1; i >= 0; --i) {
                    const TablePieces::Piece p = pieces.piece(i);
                    cmmn::computeCellGroup(p.group, p.first, p.last, rho, Kx, Ky, cx.data(), cy.data(), t.P.data());
                }
                int wrong = 0;
                for (std::int32_t k = 0; k < Kx; ++k)
                    for (std::int32_t h = 0; h < Ky; ++h)
                        if (std::bit_cast<std::uint64_t>(t.P[k][h]) != std::bit_cast<std::uint64_t>(reference.P[k][h]))
                            ++wrong;
                EXPECT_EQ(wrong, 0) << Kx << " x " << Ky << " rho " << rho << " width " << width;
            }
        }
    }
}

// Counts the distribution values a written integrand takes: its nodes times
// its bounds.
template <class F>
struct Counting {
    const F* f;
    std::int64_t* values;
    std::int32_t bounds;
    void batch(const double* v, double* r, std::int32_t n) const
    {
        *values += n * bounds;
        f->batch(v, r, n);
    }
    double operator()(double v) const { return (*f)(v); }
};

template <class F>
std::int64_t count(const F& f, std::int32_t bounds, double lower, double upper)
{
    std::int64_t values = 0;
    Counting<F> c{&f, &values, bounds};
    myLib::TAdaptiveGL<Counting<F>> gl(&c, 1e-10, 5);
    gl.integral(lower, upper);
    return values;
}

// The distribution values of the written cells of a table, cell by cell.
std::int64_t writtenValues(double rho, std::int32_t Kx, std::int32_t Ky, const double* cx, const double* cy)
{
    std::int64_t n = 0;
    for (std::int32_t k = 1; k <= Kx; ++k) {
        for (std::int32_t h = 1; h <= Ky; ++h) {
            const bool firstY = h == 1, lastY = h == Ky;
            if (k == 1)
                n += firstY  ? count(cmmn::Funcfnn(rho, cy[0]), 1, 0.0, cmmn::myExp(cx[0]))
                     : lastY ? count(cmmn::Funcfnp(rho, cy[Ky - 2]), 1, 0.0, cmmn::myExp(cx[0]))
                             : count(cmmn::Funcfnc(rho, cx[0]), 1, cy[h - 2], cy[h - 1]);
            else if (k == Kx)
                n += firstY  ? count(cmmn::Funcfpn(rho, cy[0]), 1, -cmmn::myExp(-cx[Kx - 2]), 0.0)
                     : lastY ? count(cmmn::Funcfpp(rho, cy[Ky - 2]), 1, -cmmn::myExp(-cx[Kx - 2]), 0.0)
                             : count(cmmn::Funcfpc(rho, cx[Kx - 2]), 1, cy[h - 2], cy[h - 1]);
            else
                n += firstY  ? count(cmmn::Funcfcn(rho, cy[0]), 1, cx[k - 2], cx[k - 1])
                     : lastY ? count(cmmn::Funcfcp(rho, cy[Ky - 2]), 1, cx[k - 2], cx[k - 1])
                             : count(cmmn::Funcfcc(rho, cy[h - 2], cy[h - 1]), 2, cx[k - 2], cx[k - 1]);
        }
    }
    return n;
}

std::int64_t groupValues(const TablePieces& pieces, double rho, std::int32_t Kx, std::int32_t Ky, const double* cx,
                         const double* cy)
{
    Table t(Kx, Ky);
    std::int64_t n = 0;
    for (std::int32_t i = 0; i < pieces.count(); ++i) {
        const TablePieces::Piece p = pieces.piece(i);
        n += cmmn::computeCellGroup(p.group, p.first, p.last, rho, Kx, Ky, cx, cy, t.P.data()).distributionValues;
    }
    return n;
}

// Cells on their own compute what the written cells compute; whole groups
// on a 6 x 6 table compute at most 0.72 of it (two neighbouring cells of a
// middle row share every node's value of the threshold between them).
TEST(CellGroups, NeighboursShareAboutAThirdOfTheDistributionValues)
{
    const std::int32_t Kx = 6, Ky = 6;
    const std::vector<double> cx = thresholds(Kx, 1.0), cy = thresholds(Ky, 1.1);
    for (const double rho : {-0.5, 0.3, 0.75}) {
        const std::int64_t written = writtenValues(rho, Kx, Ky, cx.data(), cy.data());
        const auto values = [&](const TablePieces& p) { return groupValues(p, rho, Kx, Ky, cx.data(), cy.data()); };
        EXPECT_EQ(values(TablePieces(Kx, Ky, 1)), written) << rho;
        const std::int64_t shared = values(TablePieces(Kx, Ky, Ky));
        EXPECT_LE(static_cast<double>(shared), 0.72 * static_cast<double>(written)) << rho;
        // A cut of every row in two loses one threshold of five there.
        const std::int64_t halves = values(TablePieces(Kx, Ky, 3));
        EXPECT_GT(halves, shared) << rho;
        EXPECT_LT(halves, written) << rho;
        // The cut for several cores separates only cells that share no
        // distribution value.
        EXPECT_EQ(values(TablePieces::forCores(Kx, Ky)), shared) << rho;
    }
}

}  // namespace
