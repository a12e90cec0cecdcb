#pragma once

#include <cstdint>

#include "numerics/kept_densities.h"

// The cells of a cell table gathered by the interval they integrate over.
// Cells with the same interval and the same change of variable visit the same
// nodes wherever their subdivisions agree, and there they need the same
// density and, for the cells on either side of a threshold, the same
// distribution value Phi((c - rho x) / s). Computing the cells of one group
// one after another, each takes what the one before it computed instead of
// computing it again; every cell keeps its own sums and its own decisions to
// subdivide, so every cell gets the bits of its own integral.
//
// The groups of a Kx x Ky table: each middle row of X (one interval of x,
// Ky cells), the two rays of X (in t; their first and last cells), and each
// middle interval of Y (its cells in the first and the last row of X).

namespace cmmn {

// Number of groups of a Kx x Ky table: Kx + Ky - 2.
std::int32_t cellGroupCount(std::int32_t Kx, std::int32_t Ky);

// Number of cells of group g.
std::int32_t cellGroupSize(std::int32_t g, std::int32_t Kx, std::int32_t Ky);

struct GroupWork {
    std::int64_t distributionValues = 0;  // computed, not taken from a memo
    std::int32_t depthLimitHits = 0;      // as CalcPxy::depth_limit_hits counts them
};

// Fills the cells first to last - 1 of group g into P. The first of them
// shares nothing with cells outside that range, so any split of a group into
// ranges, computed on any threads in any order, gives the same table.
// `kept`, if given, holds the densities at this range's nodes from earlier
// tables of the same thresholds and receives the new ones.
GroupWork computeCellGroup(std::int32_t g, std::int32_t first, std::int32_t last, double rho, std::int32_t Kx,
                           std::int32_t Ky, const double* Cx, const double* Cy, double** P,
                           DensityMemo* kept = nullptr);

// The groups of a table cut into ranges of cells, the tasks of a table
// computed on several cores. A cut costs the values that the two cells beside
// it would have shared.
class TablePieces {
public:
    // Most cells per piece of each kind of group.
    struct Widths {
        std::int32_t rays;     // the two rays of X in one group each
        std::int32_t rows;     // the middle rows of X
        std::int32_t columns;  // the middle intervals of Y
    };
    struct Piece {
        std::int32_t group;
        std::int32_t first;
        std::int32_t last;
    };

    TablePieces(std::int32_t Kx, std::int32_t Ky, Widths widths);
    TablePieces(std::int32_t Kx, std::int32_t Ky, std::int32_t width) : TablePieces(Kx, Ky, {width, width, width}) {}

    // The cut used on several cores, chosen from the costs of the pieces of
    // the 6 x 6 example measured one by one (cell_table.cpp).
    static TablePieces forCores(std::int32_t Kx, std::int32_t Ky);

    std::int32_t count() const { return count_; }
    Piece piece(std::int32_t i) const;

private:
    std::int32_t Kx_;
    std::int32_t Ky_;
    Widths widths_;
    std::int32_t rayPieces_;     // pieces of one ray's group
    std::int32_t rowPieces_;     // pieces of one middle row
    std::int32_t columnPieces_;  // pieces of one middle column
    std::int32_t count_;
};

}  // namespace cmmn
