#include "numerics/cell_table.h"

#include <atomic>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>

#include "numerics/cell_groups.h"
#include "numerics/cell_integrand.h"
#include "numerics/domain_error.h"
#include "numerics/kept_densities.h"
#include "numerics/rectangle_probabilities.h"

namespace cmmn {

namespace {

// task(i, hits) for every i < count on the task pool, one index a task,
// until a stop is requested; the sum of what the tasks added to their hits.
template <class Task>
std::int32_t onThePool(std::int32_t count, const std::stop_token& stop, const Task& task)
{
    std::atomic<std::int32_t> hits{0};
    tbb::parallel_for(
        tbb::blocked_range<std::int32_t>(0, count, 1),
        [&stop, &task, &hits](const tbb::blocked_range<std::int32_t>& r) {
            std::int32_t local = 0;
            for (std::int32_t i = r.begin(); i != r.end() && !stop.stop_requested(); ++i)
                task(i, local);
            // A count, so the order in which the tasks add does not matter.
            if (local != 0)
                hits.fetch_add(local, std::memory_order_relaxed);
        },
        tbb::simple_partitioner());
    return hits.load(std::memory_order_relaxed);
}

}  // namespace

CalcPxy::CalcPxy(double vrho, std::int32_t vKx, std::int32_t vKy, const double* vCx,
                 const double* vCy, CellEvaluation vhow, KeptDensities* vkept, std::stop_token vstop)
    : rho(vrho), Kx(vKx), Ky(vKy), how(vhow), stop(std::move(vstop)), kept_(vkept)
{
    // With a single category the first-category cell would read a threshold
    // that does not exist.
    if (Kx < 2)
        throw DomainError("cmmn::CalcPxy", "Kx", Kx);
    if (Ky < 2)
        throw DomainError("cmmn::CalcPxy", "Ky", Ky);
    try {
        Cx = new double[Kx - 1];
        for (std::int32_t i = 0; i < Kx - 1; ++i) {
            Cx[i] = vCx[i];
        }
        Cy = new double[Ky - 1];
        for (std::int32_t i = 0; i < Ky - 1; ++i) {
            Cy[i] = vCy[i];
        }
        P = new double*[Kx]();
        for (std::int32_t k = 0; k < Kx; ++k) {
            P[k] = new double[Ky];
        }
    } catch (...) {
        release();
        throw;
    }
    calculate();
}

CalcPxy::~CalcPxy()
{
    release();
}

void CalcPxy::release()
{
    delete[] Cx;
    Cx = nullptr;
    delete[] Cy;
    Cy = nullptr;
    if (P != nullptr) {
        for (std::int32_t k = 0; k < Kx; ++k) {
            delete[] P[k];
        }
        delete[] P;
        P = nullptr;
    }
}

// Each cell is its own integral and reads only the fields, so the cells can
// be computed in any order and on any thread with the same result.
double CalcPxy::cell(std::int32_t k, std::int32_t h, NodeEvaluation nodes, std::int32_t* limitHits) const
{
    return withCellIntegrand(rho, Kx, Ky, Cx, Cy, k, h, [&](auto integrand, double lower, double upper) {
        return integrateCell(integrand, lower, upper, nodes, limitHits);
    });
}

void CalcPxy::calculate()
{
    if (how == CellEvaluation::Shared || how == CellEvaluation::SharedParallel) {
        calculateByGroups();
        return;
    }
    const NodeEvaluation nodes = nodeEvaluation(how);
    if (how != CellEvaluation::Fast) {
        std::int32_t hits = 0;
        for (std::int32_t k = 1; k <= Kx; ++k) {
            for (std::int32_t h = 1; h <= Ky; ++h) {
                if (stop.stop_requested()) {
                    stopped = true;
                    return;
                }
                P[k - 1][h - 1] = cell(k, h, nodes, &hits);
            }
        }
        depth_limit_hits = hits;
        return;
    }
    // One task per cell: a cell costs a few microseconds, from 54 to some
    // hundreds of integrand values, and the rays in t cost the most, so
    // single cells balance the load better than rows.
    depth_limit_hits = onThePool(Kx * Ky, stop, [this, nodes](std::int32_t i, std::int32_t& hits) {
        P[i / Ky][i % Ky] = cell(i / Ky + 1, i % Ky + 1, nodes, &hits);
    });
    // A request only ever turns on, so a cell skipped above is seen here.
    stopped = stop.stop_requested();
}

void CalcPxy::calculateByGroups()
{
    const std::int32_t groups = cellGroupCount(Kx, Ky);
    if (how == CellEvaluation::Shared) {
        const bool keep = kept_ != nullptr && kept_->prepare(Kx, Ky, Cx, Cy, KeptDensities::Cut::Groups, groups);
        std::int32_t hits = 0;
        for (std::int32_t g = 0; g < groups && !stop.stop_requested(); ++g)
            hits += computeCellGroup(g, 0, cellGroupSize(g, Kx, Ky), rho, Kx, Ky, Cx, Cy, P,
                                     keep ? kept_->piece(g) : nullptr)
                        .depthLimitHits;
        depth_limit_hits = hits;
        stopped = stop.stop_requested();
        return;
    }
    const TablePieces pieces = TablePieces::forCores(Kx, Ky);
    KeptDensities* kept =
        kept_ != nullptr && kept_->prepare(Kx, Ky, Cx, Cy, KeptDensities::Cut::ForCores, pieces.count()) ? kept_
                                                                                                        : nullptr;
    depth_limit_hits = onThePool(pieces.count(), stop, [this, &pieces, kept](std::int32_t i, std::int32_t& hits) {
        const TablePieces::Piece p = pieces.piece(i);
        hits += computeCellGroup(p.group, p.first, p.last, rho, Kx, Ky, Cx, Cy, P,
                                 kept != nullptr ? kept->piece(i) : nullptr)
                    .depthLimitHits;
    });
    stopped = stop.stop_requested();
}

}  // namespace cmmn
