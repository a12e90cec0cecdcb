// Which integrand, over which interval, gives the probability of one cell of
// the table: X is integrated unless its side is a ray and Y's an interval; a
// ray of X is integrated in t, which maps it onto a finite interval. The
// rectangle probabilities, the table's cells and the benchmark of integrand
// evaluations all take it from here, so that they cannot drift apart.
#pragma once

#include <cstdint>

#include "numerics/adaptive_gl.h"
#include "numerics/bivariate_integrands.h"
#include "numerics/evaluation.h"
#include "numerics/exp_log.h"
#include "numerics/quadrature_settings.h"

namespace cmmn {

// The adaptive Gauss-Legendre integral of one rectangle's integrand, with the
// subintervals accepted at the depth limit added to *limitHits when given.
template <class F>
double integrateCell(F& integrand, double lower, double upper, NodeEvaluation how, std::int32_t* limitHits)
{
    if (how == NodeEvaluation::Scalar) {
        myLib::NodeByNode<F> single{&integrand};
        myLib::TAdaptiveGL<myLib::NodeByNode<F>> gl(&single, quadrature_acc, quadrature_maxdepth);
        const double value = gl.integral(lower, upper);
        if (limitHits)
            *limitHits += gl.depth_limit_hits;
        return value;
    }
    myLib::TAdaptiveGL<F> gl(&integrand, quadrature_acc, quadrature_maxdepth);
    const double value = gl.integral(lower, upper);
    if (limitHits)
        *limitHits += gl.depth_limit_hits;
    return value;
}

// Calls visit(integrand, lower, upper) for cell (k, h), 1 <= k <= Kx and
// 1 <= h <= Ky, of the table with inner thresholds Cx[0..Kx-2], Cy[0..Ky-2],
// and returns what visit returns.
template <class Visit>
decltype(auto) withCellIntegrand(double rho, std::int32_t Kx, std::int32_t Ky, const double* Cx,
                                 const double* Cy, std::int32_t k, std::int32_t h, Visit&& visit)
{
    if (k == 1) {
        if (h == 1)
            return visit(Funcfnn(rho, Cy[0]), 0.0, myExp(Cx[0]));
        if (h == Ky)
            return visit(Funcfnp(rho, Cy[Ky - 2]), 0.0, myExp(Cx[0]));
        return visit(Funcfnc(rho, Cx[0]), Cy[h - 2], Cy[h - 1]);
    }
    if (k == Kx) {
        if (h == 1)
            return visit(Funcfpn(rho, Cy[0]), -myExp(-Cx[Kx - 2]), 0.0);
        if (h == Ky)
            return visit(Funcfpp(rho, Cy[Ky - 2]), -myExp(-Cx[Kx - 2]), 0.0);
        return visit(Funcfpc(rho, Cx[Kx - 2]), Cy[h - 2], Cy[h - 1]);
    }
    if (h == 1)
        return visit(Funcfcn(rho, Cy[0]), Cx[k - 2], Cx[k - 1]);
    if (h == Ky)
        return visit(Funcfcp(rho, Cy[Ky - 2]), Cx[k - 2], Cx[k - 1]);
    return visit(Funcfcc(rho, Cy[h - 2], Cy[h - 1]), Cx[k - 2], Cx[k - 1]);
}

}  // namespace cmmn
