#pragma once

#include <cstdint>
#include <vector>

#include "numerics/step_memo.h"

// The density (and the node's x) at the nodes of a cell table's groups, kept
// from one table to the next. The nodes depend on the thresholds alone, not
// on the correlation, so every table a chain computes visits the same nodes
// wherever its cells subdivide alike, and its proposal's table can take the
// densities that the tables before it computed. One set per piece of the
// table (cell_groups.h), so the pieces of one table can fill theirs on
// different threads; one table at a time.

namespace cmmn {

using DensityMemo = StepMemo<2>;  // x and phi(x) at the nodes of a step

class KeptDensities {
public:
    // How the groups were cut: whole, or for several cores.
    enum class Cut { Groups, ForCores };

    // Makes the memos those of tables with these thresholds, cut into
    // `pieces` pieces this way, starting them afresh if the last table was
    // another. False when there are too many pieces to keep: the table then
    // computes its densities itself.
    bool prepare(std::int32_t Kx, std::int32_t Ky, const double* Cx, const double* Cy, Cut cut,
                 std::int32_t pieces);

    DensityMemo* piece(std::int32_t i) { return &memos_[i]; }

private:
    // About 19 kB a piece; a 6 x 6 table has 14 pieces on several cores.
    static constexpr std::int32_t kMostPieces = 64;

    std::int32_t Kx_ = 0;
    std::int32_t Ky_ = 0;
    std::vector<double> Cx_;
    std::vector<double> Cy_;
    Cut cut_ = Cut::Groups;
    std::vector<DensityMemo> memos_;
};

}  // namespace cmmn
