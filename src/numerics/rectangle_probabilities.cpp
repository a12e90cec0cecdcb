/*
 * Turns each probability into a one-dimensional integral. The variable integrated supplies the
 * limits, while the other's bounds go with vrho into an integrand built on the stack for that
 * call. integrateCell does the numerical work, and how and limitHits pass through to it unchanged.
 */
#include "numerics/rectangle_probabilities.h"

#include <cmath>
#include <cstdint>

#include "numerics/cell_integrand.h"

namespace cmmn {

// X is integrated unless its side is a ray and Y's an interval; a ray of X
// is integrated in t, which maps it onto a finite interval.

double CalcPpp(double vrho, double va, double vb, NodeEvaluation how,
               std::int32_t* limitHits)
{
    Funcfpp integrand(vrho, vb);
    // The limits follow from t = -exp(-x), which rises with x: x = va gives -exp(-va) and x =
    // +infinity gives 0, so va = 0 yields [-1, 0].
    return integrateCell(integrand, -myExp(-va), 0.0, how, limitHits);
}

double CalcPpc(double vrho, double va, double vb1, double vb2, NodeEvaluation how,
               std::int32_t* limitHits)
{
    Funcfpc integrand(vrho, va);
    // Y already has finite limits, so it is integrated directly and the ray's bound va goes into
    // the integrand.
    return integrateCell(integrand, vb1, vb2, how, limitHits);
}

double CalcPpn(double vrho, double va, double vb, NodeEvaluation how,
               std::int32_t* limitHits)
{
    Funcfpn integrand(vrho, vb);
    return integrateCell(integrand, -myExp(-va), 0.0, how, limitHits);
}

double CalcPcp(double vrho, double va1, double va2, double vb, NodeEvaluation how,
               std::int32_t* limitHits)
{
    Funcfcp integrand(vrho, vb);
    return integrateCell(integrand, va1, va2, how, limitHits);
}

double CalcPcc(double vrho, double va1, double va2, double vb1, double vb2, NodeEvaluation how,
               std::int32_t* limitHits)
{
    Funcfcc integrand(vrho, vb1, vb2);
    return integrateCell(integrand, va1, va2, how, limitHits);
}

double CalcPcn(double vrho, double va1, double va2, double vb, NodeEvaluation how,
               std::int32_t* limitHits)
{
    Funcfcn integrand(vrho, vb);
    return integrateCell(integrand, va1, va2, how, limitHits);
}

double CalcPnp(double vrho, double va, double vb, NodeEvaluation how,
               std::int32_t* limitHits)
{
    Funcfnp integrand(vrho, vb);
    // Here t = exp(x) takes -infinity to 0 and va to exp(va), so va = 0 yields [0, 1].
    return integrateCell(integrand, 0.0, myExp(va), how, limitHits);
}

double CalcPnc(double vrho, double va, double vb1, double vb2, NodeEvaluation how,
               std::int32_t* limitHits)
{
    Funcfnc integrand(vrho, va);
    return integrateCell(integrand, vb1, vb2, how, limitHits);
}

double CalcPnn(double vrho, double va, double vb, NodeEvaluation how,
               std::int32_t* limitHits)
{
    Funcfnn integrand(vrho, vb);
    return integrateCell(integrand, 0.0, myExp(va), how, limitHits);
}

}  // namespace cmmn
