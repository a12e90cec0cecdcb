#include "numerics/rectangle_probabilities.h"

#include <cmath>
#include <cstdint>

#include "numerics/adaptive_gl.h"
#include "numerics/bivariate_integrands.h"
#include "numerics/quadrature_settings.h"

namespace cmmn {

namespace {

template <class F>
double integrate(F& integrand, double lower, double upper, NodeEvaluation how)
{
    if (how == NodeEvaluation::Scalar) {
        myLib::NodeByNode<F> single{&integrand};
        myLib::TAdaptiveGL<myLib::NodeByNode<F>> gl(&single, quadrature_acc, quadrature_maxdepth);
        return gl.integral(lower, upper);
    }
    myLib::TAdaptiveGL<F> gl(&integrand, quadrature_acc, quadrature_maxdepth);
    return gl.integral(lower, upper);
}

}  // namespace

// X is integrated unless its side is a ray and Y's an interval; a ray of X
// is integrated in t, which maps it onto a finite interval.

double CalcPpp(double vrho, double va, double vb, NodeEvaluation how)
{
    Funcfpp integrand(vrho, vb);
    return integrate(integrand, -std::exp(-va), 0.0, how);
}

double CalcPpc(double vrho, double va, double vb1, double vb2, NodeEvaluation how)
{
    Funcfpc integrand(vrho, va);
    return integrate(integrand, vb1, vb2, how);
}

double CalcPpn(double vrho, double va, double vb, NodeEvaluation how)
{
    Funcfpn integrand(vrho, vb);
    return integrate(integrand, -std::exp(-va), 0.0, how);
}

double CalcPcp(double vrho, double va1, double va2, double vb, NodeEvaluation how)
{
    Funcfcp integrand(vrho, vb);
    return integrate(integrand, va1, va2, how);
}

double CalcPcc(double vrho, double va1, double va2, double vb1, double vb2, NodeEvaluation how)
{
    Funcfcc integrand(vrho, vb1, vb2);
    return integrate(integrand, va1, va2, how);
}

double CalcPcn(double vrho, double va1, double va2, double vb, NodeEvaluation how)
{
    Funcfcn integrand(vrho, vb);
    return integrate(integrand, va1, va2, how);
}

double CalcPnp(double vrho, double va, double vb, NodeEvaluation how)
{
    Funcfnp integrand(vrho, vb);
    return integrate(integrand, 0.0, std::exp(va), how);
}

double CalcPnc(double vrho, double va, double vb1, double vb2, NodeEvaluation how)
{
    Funcfnc integrand(vrho, va);
    return integrate(integrand, vb1, vb2, how);
}

double CalcPnn(double vrho, double va, double vb, NodeEvaluation how)
{
    Funcfnn integrand(vrho, vb);
    return integrate(integrand, 0.0, std::exp(va), how);
}

}  // namespace cmmn
