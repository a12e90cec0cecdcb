#include "numerics/cell_groups.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "numerics/adaptive_gl.h"
#include "numerics/bivariate_integrands.h"
#include "numerics/exp_log.h"
#include "numerics/normal.h"
#include "numerics/normal_batch.h"
#include "numerics/quadrature_settings.h"
#include "numerics/step_memo.h"

namespace cmmn {

namespace {

using detail::InX;
using detail::LowerRayInT;
using detail::UpperRayInT;

// Where the other variable lies for a cell: below threshold `upper`, above
// threshold `lower`, or between the two.
enum class Side { Below, Above, Between };

struct GroupCell {
    std::int32_t k;  // 1-based row and column of the cell in the table
    std::int32_t h;
    Side side;
    std::int32_t lower;  // indices into the other variable's thresholds
    std::int32_t upper;
};

using DistributionMemo = StepMemo<1>;  // Phi((c - rho x) / s) for one threshold c

// The integrand of one cell of a group, as a stepped integrand: the same
// operations per node as the cell's own function object (bivariate_integrands.h),
// with the density and the lower threshold's distribution values taken from
// the memos where an earlier cell left them.
template <class Map>
struct GroupIntegrand {
    double rho;
    double s;
    const double* other;  // thresholds of the variable that is not integrated
    GroupCell cell;
    DensityMemo* density;
    DistributionMemo* lowerValues;  // the lower threshold's values, or nullptr
    DistributionMemo* upperValues;  // where the upper threshold's values go
    std::int64_t* computed;         // distribution values computed

    double operator()(double) const = delete;

    void distribution(double bound, const double* x, double* c) const
    {
        for (std::int32_t l = 0; l < kStepNodes; ++l)
            c[l] = (bound - rho * x[l]) / s;
        Cum_NormalKC_wide(c, c, kStepNodes);
        *computed += kStepNodes;
    }

    const double* lowerDistribution(std::uint64_t p, const double* x, double* own) const
    {
        if (lowerValues != nullptr)
            if (const DistributionMemo::Entry* e = lowerValues->find(p))
                return e->values[0];
        distribution(other[cell.lower], x, own);
        return own;
    }

    const double* upperDistribution(std::uint64_t p, const double* x, double* own) const
    {
        distribution(other[cell.upper], x, own);
        if (DistributionMemo::Entry* e = upperValues->add(p))
            std::copy(own, own + kStepNodes, e->values[0]);
        return own;
    }

    void step(std::uint64_t p, const double* v, double* r) const
    {
        double ownX[kStepNodes];
        double ownPhi[kStepNodes];
        const double* x = ownX;
        const double* ph = ownPhi;
        if (const DensityMemo::Entry* e = density->find(p)) {
            x = e->values[0];
            ph = e->values[1];
        } else {
            Map::xs(v, ownX, kStepNodes);
            phi_batch(ownX, ownPhi, kStepNodes);
            if (DensityMemo::Entry* n = density->add(p)) {
                std::copy(ownX, ownX + kStepNodes, n->values[0]);
                std::copy(ownPhi, ownPhi + kStepNodes, n->values[1]);
            }
        }
        double ownLower[kStepNodes];
        double ownUpper[kStepNodes];
        switch (cell.side) {
        case Side::Below: {
            const double* c = upperDistribution(p, x, ownUpper);
            for (std::int32_t l = 0; l < kStepNodes; ++l)
                r[l] = Map::inNode(ph[l] * detail::Below::probability(c[l]), v[l]);
            break;
        }
        case Side::Above: {
            const double* c = lowerDistribution(p, x, ownLower);
            for (std::int32_t l = 0; l < kStepNodes; ++l)
                r[l] = Map::inNode(ph[l] * detail::Above::probability(c[l]), v[l]);
            break;
        }
        case Side::Between: {
            // Only intervals of x have cells between two thresholds (Funcfcc).
            const double* cu = upperDistribution(p, x, ownUpper);
            const double* cl = lowerDistribution(p, x, ownLower);
            for (std::int32_t l = 0; l < kStepNodes; ++l)
                r[l] = (cu[l] - cl[l]) * ph[l];
            break;
        }
        }
    }
};

// One group: its change of variable, its interval, the thresholds its cells
// are bounded by and how its cells are found.
struct Group {
    enum class Kind { MiddleRow, LowerRay, UpperRay, MiddleColumn } kind;
    std::int32_t index;  // row k of X or column h of Y, 1-based
    double lower;
    double upper;
};

Group describe(std::int32_t g, std::int32_t Kx, const double* Cx, const double* Cy)
{
    // The rays first: their cells take the most steps.
    if (g == 0)
        return {Group::Kind::LowerRay, 1, 0.0, myExp(Cx[0])};
    if (g == 1)
        return {Group::Kind::UpperRay, Kx, -myExp(-Cx[Kx - 2]), 0.0};
    if (g < Kx)
        return {Group::Kind::MiddleRow, g, Cx[g - 2], Cx[g - 1]};
    const std::int32_t h = g - Kx + 2;
    return {Group::Kind::MiddleColumn, h, Cy[h - 2], Cy[h - 1]};
}

// Cell i of a group, in the order in which its cells pass values on: each
// cell's upper threshold is the next cell's lower one where they coincide.
GroupCell cellOf(const Group& grp, std::int32_t i, std::int32_t Kx, std::int32_t Ky)
{
    switch (grp.kind) {
    case Group::Kind::MiddleRow:
        if (i == 0)
            return {grp.index, 1, Side::Below, -1, 0};
        if (i == Ky - 1)
            return {grp.index, Ky, Side::Above, Ky - 2, -1};
        return {grp.index, i + 1, Side::Between, i - 1, i};
    case Group::Kind::LowerRay:
    case Group::Kind::UpperRay:
        return i == 0 ? GroupCell{grp.index, 1, Side::Below, -1, 0} : GroupCell{grp.index, Ky, Side::Above, Ky - 2, -1};
    case Group::Kind::MiddleColumn:
        return i == 0 ? GroupCell{1, grp.index, Side::Below, -1, 0} : GroupCell{Kx, grp.index, Side::Above, Kx - 2, -1};
    }
    return {};
}

template <class Map>
GroupWork computeCells(const Group& grp, std::int32_t first, std::int32_t last, double rho, std::int32_t Kx,
                       std::int32_t Ky, const double* other, double** P, DensityMemo* kept)
{
    DensityMemo own;
    DensityMemo& density = kept != nullptr ? *kept : own;
    DistributionMemo memos[2];
    DistributionMemo* previous = &memos[0];  // the previous cell's upper threshold
    DistributionMemo* next = &memos[1];
    std::int32_t previousUpper = -1;
    GroupWork work;
    GroupIntegrand<Map> f{
        rho, std::sqrt(1.0 - rho * rho), other, {}, &density, nullptr, nullptr, &work.distributionValues};
    myLib::TAdaptiveGL<GroupIntegrand<Map>> gl(&f, quadrature_acc, quadrature_maxdepth);
    for (std::int32_t i = first; i < last; ++i) {
        f.cell = cellOf(grp, i, Kx, Ky);
        f.lowerValues = i > first && f.cell.lower == previousUpper ? previous : nullptr;
        next->clear();
        f.upperValues = next;
        P[f.cell.k - 1][f.cell.h - 1] = gl.integral(grp.lower, grp.upper);
        work.depthLimitHits += gl.depth_limit_hits;
        previousUpper = f.cell.upper;
        std::swap(previous, next);
    }
    return work;
}

}  // namespace

std::int32_t cellGroupCount(std::int32_t Kx, std::int32_t Ky) { return Kx + Ky - 2; }

std::int32_t cellGroupSize(std::int32_t g, std::int32_t Kx, std::int32_t Ky)
{
    return g >= 2 && g < Kx ? Ky : 2;
}

GroupWork computeCellGroup(std::int32_t g, std::int32_t first, std::int32_t last, double rho, std::int32_t Kx,
                           std::int32_t Ky, const double* Cx, const double* Cy, double** P, DensityMemo* kept)
{
    const Group grp = describe(g, Kx, Cx, Cy);
    switch (grp.kind) {
    case Group::Kind::LowerRay:
        return computeCells<LowerRayInT>(grp, first, last, rho, Kx, Ky, Cy, P, kept);
    case Group::Kind::UpperRay:
        return computeCells<UpperRayInT>(grp, first, last, rho, Kx, Ky, Cy, P, kept);
    case Group::Kind::MiddleRow:
        return computeCells<InX>(grp, first, last, rho, Kx, Ky, Cy, P, kept);
    case Group::Kind::MiddleColumn:
        return computeCells<InX>(grp, first, last, rho, Kx, Ky, Cx, P, kept);
    }
    return {};
}

namespace {

std::int32_t piecesOf(std::int32_t size, std::int32_t& width)
{
    width = width < 1 ? 1 : width;
    return (size + width - 1) / width;
}

}  // namespace

TablePieces::TablePieces(std::int32_t Kx, std::int32_t Ky, Widths widths) : Kx_(Kx), Ky_(Ky), widths_(widths)
{
    rayPieces_ = piecesOf(2, widths_.rays);
    rowPieces_ = piecesOf(Ky_, widths_.rows);
    columnPieces_ = piecesOf(2, widths_.columns);
    count_ = 2 * rayPieces_ + rowPieces_ * (Kx_ - 2) + columnPieces_ * (Ky_ - 2);
}

// In the order of the groups: the two rays, the middle rows, the middle
// columns.
TablePieces::Piece TablePieces::piece(std::int32_t i) const
{
    const auto cut = [](std::int32_t group, std::int32_t j, std::int32_t size, std::int32_t width) {
        const std::int32_t first = j * width;
        return Piece{group, first, first + width < size ? first + width : size};
    };
    if (i < 2 * rayPieces_)
        return cut(i / rayPieces_, i % rayPieces_, 2, widths_.rays);
    i -= 2 * rayPieces_;
    if (i < rowPieces_ * (Kx_ - 2))
        return cut(2 + i / rowPieces_, i % rowPieces_, Ky_, widths_.rows);
    i -= rowPieces_ * (Kx_ - 2);
    return cut(Kx_ + i / columnPieces_, i % columnPieces_, 2, widths_.columns);
}

// Measured on the 6 x 6 example, one piece at a time on one core: a cell of a
// ray takes 13 to 15 us, two of them 20 to 26 us together (they share only
// the density unless Y has two categories); a middle row 10 to 11 us whole
// and 12.5 in halves (the cut loses a fifth of its distribution values); a
// middle column 4.8 us for its two cells. So the rays go cell by cell unless
// their cells share distribution values, and the rows stay whole up to the
// cost of a ray's cell, about seven cells. Whole tables of the example cut
// this way took 57 us on two cores, against 78 us cut cell by cell (36 tasks)
// and 109 us for the batched cells of CellEvaluation::Fast; on eight cores 37
// against 48 and 70 us (best of nine runs of 300 tables, on a machine shared
// with other work; rows in halves or pairs, or columns cell by cell, took 38
// to 42 us there).
TablePieces TablePieces::forCores(std::int32_t Kx, std::int32_t Ky)
{
    return TablePieces(Kx, Ky, Widths{Ky > 2 ? 1 : 2, 7, 2});
}

}  // namespace cmmn
