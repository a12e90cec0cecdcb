#include "numerics/rectangle_probabilities.h"

#include <cmath>
#include <cstdint>

#include "numerics/adaptive_gl.h"
#include "numerics/bivariate_integrands.h"

namespace cmmn {

namespace {

constexpr double quadrature_acc = 1e-10;
constexpr std::int32_t quadrature_maxdepth = 5;

template <class F>
double integrate(F& integrand, double lower, double upper)
{
    myLib::TAdaptiveGL<F> gl(&integrand, quadrature_acc, quadrature_maxdepth);
    return gl.integral(lower, upper);
}

}  // namespace

// X is integrated unless its side is a ray and Y's an interval; a ray of X
// is integrated in t, which maps it onto a finite interval.

double CalcPpp(double vrho, double va, double vb)
{
    Funcfpp integrand(vrho, vb);
    return integrate(integrand, -std::exp(-va), 0.0);
}

double CalcPpc(double vrho, double va, double vb1, double vb2)
{
    Funcfpc integrand(vrho, va);
    return integrate(integrand, vb1, vb2);
}

double CalcPpn(double vrho, double va, double vb)
{
    Funcfpn integrand(vrho, vb);
    return integrate(integrand, -std::exp(-va), 0.0);
}

double CalcPcp(double vrho, double va1, double va2, double vb)
{
    Funcfcp integrand(vrho, vb);
    return integrate(integrand, va1, va2);
}

double CalcPcc(double vrho, double va1, double va2, double vb1, double vb2)
{
    Funcfcc integrand(vrho, vb1, vb2);
    return integrate(integrand, va1, va2);
}

double CalcPcn(double vrho, double va1, double va2, double vb)
{
    Funcfcn integrand(vrho, vb);
    return integrate(integrand, va1, va2);
}

double CalcPnp(double vrho, double va, double vb)
{
    Funcfnp integrand(vrho, vb);
    return integrate(integrand, 0.0, std::exp(va));
}

double CalcPnc(double vrho, double va, double vb1, double vb2)
{
    Funcfnc integrand(vrho, va);
    return integrate(integrand, vb1, vb2);
}

double CalcPnn(double vrho, double va, double vb)
{
    Funcfnn integrand(vrho, vb);
    return integrate(integrand, 0.0, std::exp(va));
}

}  // namespace cmmn
