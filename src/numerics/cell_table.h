#pragma once

#include <cstdint>
#include <stop_token>

#include "numerics/evaluation.h"

// The Kx x Ky table of cell probabilities of a standard bivariate normal pair
// with correlation rho, cut by the thresholds Cx (Kx - 1, ascending) and Cy
// (Ky - 1, ascending). Category k of a variable lies between thresholds k - 1
// and k (1-based), with -infinity below the first and +infinity above the
// last. Every cell is its own rectangle probability: no differences of
// cumulative values and no normalisation, so the sum is 1 only to the
// accuracy of the quadrature.

namespace cmmn {

class KeptDensities;

class CalcPxy {
public:
    double rho;
    std::int32_t Kx;
    std::int32_t Ky;
    double* Cx = nullptr;   // own copy of the thresholds of X
    double* Cy = nullptr;   // own copy of the thresholds of Y
    double** P = nullptr;   // P[k - 1][h - 1]: probability of cell (k, h)
    // How the cells are computed; every mode fills P with the same bits.
    CellEvaluation how;
    // Checked before every cell: once a stop is requested the remaining
    // cells are left uncomputed and `stopped` is set, so that a caller
    // abandoning its run need not wait for a whole large table.
    std::stop_token stop;
    bool stopped = false;
    // Subintervals that the quadrature of the cells accepted at its depth
    // limit without meeting its accuracy, summed over the table.
    std::int32_t depth_limit_hits = 0;

    // Copies the thresholds and fills every cell. Needs Kx >= 2 and Ky >= 2
    // (cmmn::DomainError otherwise), finite ascending thresholds and
    // -1 < vrho < 1. With CellEvaluation::Fast and SharedParallel the cells
    // are shared among the threads of the calling thread's oneTBB arena.
    // With Shared and SharedParallel, `vkept` (not owned; one table at a
    // time) carries the densities at the nodes over from earlier tables of
    // the same thresholds.
    CalcPxy(double vrho, std::int32_t vKx, std::int32_t vKy, const double* vCx, const double* vCy,
            CellEvaluation vhow = CellEvaluation::Fast, KeptDensities* vkept = nullptr,
            std::stop_token vstop = {});
    virtual ~CalcPxy();

    CalcPxy(const CalcPxy&) = delete;
    CalcPxy& operator=(const CalcPxy&) = delete;

    void calculate();

private:
    double cell(std::int32_t k, std::int32_t h, NodeEvaluation nodes, std::int32_t* limitHits) const;
    void calculateByGroups();
    void release();

    KeptDensities* kept_ = nullptr;
};

}  // namespace cmmn
