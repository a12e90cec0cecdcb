#pragma once

// How the quadrature nodes and the cells of a table are evaluated. Every mode
// performs the same floating-point operations in the same order for each
// value, so all of them give the same bits; they differ only in how the work
// is spread over vector lanes and cores. The written, one-at-a-time order is
// kept as the reference against which the others are checked.

namespace cmmn {

enum class NodeEvaluation {
    Scalar,   // one integrand call per node, as the rule is written
    Batched,  // the nodes of one integrator step evaluated side by side
};

enum class CellEvaluation {
    AsWritten,  // scalar nodes, cells one after another
    Batched,    // batched nodes, cells one after another
    Fast,       // batched nodes, cells shared among the cores of the task pool
    // Batched nodes, and the cells that integrate over one interval take the
    // density and distribution values that the cell before them computed at
    // the same nodes (cell_groups.h); these groups one after another.
    Shared,
    // As Shared, with the groups shared among the cores of the task pool.
    SharedParallel,
};

constexpr NodeEvaluation nodeEvaluation(CellEvaluation how)
{
    return how == CellEvaluation::AsWritten ? NodeEvaluation::Scalar : NodeEvaluation::Batched;
}

}  // namespace cmmn
