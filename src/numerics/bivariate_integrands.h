#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "numerics/exp_log.h"
#include "numerics/normal.h"
#include "numerics/normal_batch.h"

// Integrands of the rectangle probabilities of the standard bivariate normal:
// the density of the integrated variable times the conditional probability of
// the other variable's side, Phi((bound - rho v) / s) with s = sqrt(1 - rho^2).
// Two letters name the sides of X and Y: p upper ray, c interval, n lower ray.
// An upper ray of X is integrated in t = -exp(-x) on (-exp(-a), 0), a lower
// ray in t = exp(x) on (0, exp(a)); neither is defined at t = 0, which the
// Gauss-Legendre nodes never reach.
//
// Each function object also has batch(v, r, n), r[i] = operator()(v[i]): the
// same operations per node, with the distribution values, the logarithms and
// the densities of all nodes taken side by side (normal_batch.h, exp_log.h).
// s depends on rho alone, so it is formed once per batch.
//
// All but Funcfcc have one bound on the other variable; they differ only in
// how a node maps to the integrated variable and on which side of the bound
// the other variable lies, so they share oneBound / oneBoundBatch.

namespace cmmn {

namespace detail {

inline constexpr std::int32_t kNodeChunk = 18;  // the nodes of one integrator step

// How a node v becomes the integrated variable x, and how an integrand in x
// becomes one in v (times dx/dv).
// xs(v, x, n) is x(v[i]) for i < n, the logarithms as a batch.
struct InX {
    static double x(double v) { return v; }
    static void xs(const double* v, double* x, std::int32_t n) { std::copy(v, v + n, x); }
    static double inNode(double f, double) { return f; }
};
struct UpperRayInT {  // t = -exp(-x) < 0; the factor -1 / t is formed, then multiplied in
    static double x(double t) { return -myLog(-t); }
    static void xs(const double* t, double* x, std::int32_t n)
    {
        for (std::int32_t i = 0; i < n; ++i)
            x[i] = -t[i];
        myLogBatch(x, x, n);
        for (std::int32_t i = 0; i < n; ++i)
            x[i] = -x[i];
    }
    static double inNode(double f, double t) { return f * (-1.0 / t); }
};
struct LowerRayInT {  // t = exp(x) > 0
    static double x(double t) { return myLog(t); }
    static void xs(const double* t, double* x, std::int32_t n) { myLogBatch(t, x, n); }
    static double inNode(double f, double t) { return f / t; }
};

// The other variable's side of its bound, from the distribution value c.
struct Above {
    static double probability(double c) { return 1.0 - c; }
};
struct Below {
    static double probability(double c) { return c; }
};

// At node v: phi(x) times the probability that the other variable lies on
// Side of `bound` given x, carried over to v by Map.
template <class Map, class Side>
double oneBound(double rho, double bound, double v)
{
    const double s = std::sqrt(1.0 - rho * rho);
    const double x = Map::x(v);
    return Map::inNode(phi(x) * Side::probability(Cum_NormalKC((bound - rho * x) / s)), v);
}

// r[i] = oneBound(rho, bound, v[i]) for i < n.
template <class Map, class Side>
void oneBoundBatch(double rho, double bound, const double* v, double* r, std::int32_t n)
{
    const double s = std::sqrt(1.0 - rho * rho);
    for (std::int32_t i = 0; i < n; i += kNodeChunk) {
        const std::int32_t m = std::min(kNodeChunk, n - i);
        double x[kNodeChunk];
        double c[kNodeChunk];
        double d[kNodeChunk];
        Map::xs(v + i, x, m);
        for (std::int32_t l = 0; l < m; ++l)
            c[l] = (bound - rho * x[l]) / s;
        Cum_NormalKC_batch(c, c, m);
        phi_batch(x, d, m);
        for (std::int32_t l = 0; l < m; ++l)
            r[i + l] = Map::inNode(d[l] * Side::probability(c[l]), v[i + l]);
    }
}

}  // namespace detail

// X > a, Y > b, in t < 0.
struct Funcfpp {
    double rho;
    double b;

    Funcfpp(double vrho, double vb) : rho(vrho), b(vb) {}

    double Fxfx(double x) const { return detail::oneBound<detail::InX, detail::Above>(rho, b, x); }
    double operator()(double t) const { return detail::oneBound<detail::UpperRayInT, detail::Above>(rho, b, t); }
    void batch(const double* v, double* r, std::int32_t n) const
    {
        detail::oneBoundBatch<detail::UpperRayInT, detail::Above>(rho, b, v, r, n);
    }
};

// X > a, Y < b, in t < 0.
struct Funcfpn {
    double rho;
    double b;

    Funcfpn(double vrho, double vb) : rho(vrho), b(vb) {}

    double Fxfx(double x) const { return detail::oneBound<detail::InX, detail::Below>(rho, b, x); }
    double operator()(double t) const { return detail::oneBound<detail::UpperRayInT, detail::Below>(rho, b, t); }
    void batch(const double* v, double* r, std::int32_t n) const
    {
        detail::oneBoundBatch<detail::UpperRayInT, detail::Below>(rho, b, v, r, n);
    }
};

// X < a, Y > b, in t > 0.
struct Funcfnp {
    double rho;
    double b;

    Funcfnp(double vrho, double vb) : rho(vrho), b(vb) {}

    double Fxfx(double x) const { return detail::oneBound<detail::InX, detail::Above>(rho, b, x); }
    double operator()(double t) const { return detail::oneBound<detail::LowerRayInT, detail::Above>(rho, b, t); }
    void batch(const double* v, double* r, std::int32_t n) const
    {
        detail::oneBoundBatch<detail::LowerRayInT, detail::Above>(rho, b, v, r, n);
    }
};

// X < a, Y < b, in t > 0.
struct Funcfnn {
    double rho;
    double b;

    Funcfnn(double vrho, double vb) : rho(vrho), b(vb) {}

    double Fxfx(double x) const { return detail::oneBound<detail::InX, detail::Below>(rho, b, x); }
    double operator()(double t) const { return detail::oneBound<detail::LowerRayInT, detail::Below>(rho, b, t); }
    void batch(const double* v, double* r, std::int32_t n) const
    {
        detail::oneBoundBatch<detail::LowerRayInT, detail::Below>(rho, b, v, r, n);
    }
};

// a1 < X < a2, Y > b, in x.
struct Funcfcp {
    double rho;
    double b;

    Funcfcp(double vrho, double vb) : rho(vrho), b(vb) {}

    double operator()(double v) const { return detail::oneBound<detail::InX, detail::Above>(rho, b, v); }
    void batch(const double* v, double* r, std::int32_t n) const
    {
        detail::oneBoundBatch<detail::InX, detail::Above>(rho, b, v, r, n);
    }
};

// a1 < X < a2, Y < b, in x.
struct Funcfcn {
    double rho;
    double b;

    Funcfcn(double vrho, double vb) : rho(vrho), b(vb) {}

    double operator()(double v) const { return detail::oneBound<detail::InX, detail::Below>(rho, b, v); }
    void batch(const double* v, double* r, std::int32_t n) const
    {
        detail::oneBoundBatch<detail::InX, detail::Below>(rho, b, v, r, n);
    }
};

// a1 < X < a2, b1 < Y < b2, in x.
struct Funcfcc {
    double rho;
    double b1;
    double b2;

    Funcfcc(double vrho, double vb1, double vb2) : rho(vrho), b1(vb1), b2(vb2) {}

    double Fx(double x) const
    {
        const double s = std::sqrt(1.0 - rho * rho);
        return Cum_NormalKC((b2 - rho * x) / s) - Cum_NormalKC((b1 - rho * x) / s);
    }
    double operator()(double x) const { return Fx(x) * phi(x); }
    void batch(const double* v, double* r, std::int32_t n) const
    {
        const double s = std::sqrt(1.0 - rho * rho);
        for (std::int32_t i = 0; i < n; i += detail::kNodeChunk) {
            const std::int32_t m = std::min(detail::kNodeChunk, n - i);
            // The upper bound's arguments, then the lower's: neighbouring
            // nodes need about as many series terms, so lanes side by side
            // finish together.
            double c[2 * detail::kNodeChunk];
            for (std::int32_t l = 0; l < m; ++l) {
                c[l] = (b2 - rho * v[i + l]) / s;
                c[m + l] = (b1 - rho * v[i + l]) / s;
            }
            Cum_NormalKC_batch(c, c, 2 * m);
            double d[detail::kNodeChunk];
            phi_batch(v + i, d, m);
            for (std::int32_t l = 0; l < m; ++l) {
                r[i + l] = (c[l] - c[m + l]) * d[l];
            }
        }
    }
};

// X > a, b1 < Y < b2, in y.
struct Funcfpc {
    double rho;
    double a;

    Funcfpc(double vrho, double va) : rho(vrho), a(va) {}

    double operator()(double v) const { return detail::oneBound<detail::InX, detail::Above>(rho, a, v); }
    void batch(const double* v, double* r, std::int32_t n) const
    {
        detail::oneBoundBatch<detail::InX, detail::Above>(rho, a, v, r, n);
    }
};

// X < a, b1 < Y < b2, in y.
struct Funcfnc {
    double rho;
    double a;

    Funcfnc(double vrho, double va) : rho(vrho), a(va) {}

    double operator()(double v) const { return detail::oneBound<detail::InX, detail::Below>(rho, a, v); }
    void batch(const double* v, double* r, std::int32_t n) const
    {
        detail::oneBoundBatch<detail::InX, detail::Below>(rho, a, v, r, n);
    }
};

}  // namespace cmmn
