#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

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
// same operations per node, with the distribution values of all nodes taken
// side by side (normal_batch.h). s depends on rho alone, so it is formed once
// per batch; the logarithm and the density stay scalar calls per node.

namespace cmmn {

namespace detail {

inline constexpr std::int32_t kNodeChunk = 18;  // the nodes of one integrator step

// r[i] = finish(v[i], x, Phi(c)) with c = prepare(v[i], x), x the integrated
// variable at node v[i].
template <class Prepare, class Finish>
void evaluateNodes(const double* v, double* r, std::int32_t n, Prepare prepare, Finish finish)
{
    for (std::int32_t i = 0; i < n; i += kNodeChunk) {
        const std::int32_t m = std::min(kNodeChunk, n - i);
        double x[kNodeChunk];
        double c[kNodeChunk];
        for (std::int32_t l = 0; l < m; ++l) {
            c[l] = prepare(v[i + l], x[l]);
        }
        Cum_NormalKC_batch(c, c, m);
        for (std::int32_t l = 0; l < m; ++l) {
            r[i + l] = finish(v[i + l], x[l], c[l]);
        }
    }
}

}  // namespace detail

// X > a, Y > b, in t < 0.
struct Funcfpp {
    double rho;
    double b;

    Funcfpp(double vrho, double vb) : rho(vrho), b(vb) {}

    double Fxfx(double x) const
    {
        const double s = std::sqrt(1.0 - rho * rho);
        return phi(x) * (1.0 - Cum_NormalKC((b - rho * x) / s));
    }
    double operator()(double t) const
    {
        const double x = -std::log(-t);
        const double dx = -1.0 / t;
        return Fxfx(x) * dx;
    }
    void batch(const double* v, double* r, std::int32_t n) const
    {
        const double s = std::sqrt(1.0 - rho * rho);
        detail::evaluateNodes(
            v, r, n,
            [&](double t, double& x) {
                x = -std::log(-t);
                return (b - rho * x) / s;
            },
            [](double t, double x, double c) { return phi(x) * (1.0 - c) * (-1.0 / t); });
    }
};

// X > a, Y < b, in t < 0.
struct Funcfpn {
    double rho;
    double b;

    Funcfpn(double vrho, double vb) : rho(vrho), b(vb) {}

    double Fxfx(double x) const
    {
        const double s = std::sqrt(1.0 - rho * rho);
        return phi(x) * Cum_NormalKC((b - rho * x) / s);
    }
    double operator()(double t) const
    {
        const double x = -std::log(-t);
        const double dx = -1.0 / t;
        return Fxfx(x) * dx;
    }
    void batch(const double* v, double* r, std::int32_t n) const
    {
        const double s = std::sqrt(1.0 - rho * rho);
        detail::evaluateNodes(
            v, r, n,
            [&](double t, double& x) {
                x = -std::log(-t);
                return (b - rho * x) / s;
            },
            [](double t, double x, double c) { return phi(x) * c * (-1.0 / t); });
    }
};

// X < a, Y > b, in t > 0.
struct Funcfnp {
    double rho;
    double b;

    Funcfnp(double vrho, double vb) : rho(vrho), b(vb) {}

    double Fxfx(double x) const
    {
        const double s = std::sqrt(1.0 - rho * rho);
        return phi(x) * (1.0 - Cum_NormalKC((b - rho * x) / s));
    }
    double operator()(double t) const
    {
        const double x = std::log(t);
        return Fxfx(x) / t;
    }
    void batch(const double* v, double* r, std::int32_t n) const
    {
        const double s = std::sqrt(1.0 - rho * rho);
        detail::evaluateNodes(
            v, r, n,
            [&](double t, double& x) {
                x = std::log(t);
                return (b - rho * x) / s;
            },
            [](double t, double x, double c) { return phi(x) * (1.0 - c) / t; });
    }
};

// X < a, Y < b, in t > 0.
struct Funcfnn {
    double rho;
    double b;

    Funcfnn(double vrho, double vb) : rho(vrho), b(vb) {}

    double Fxfx(double x) const
    {
        const double s = std::sqrt(1.0 - rho * rho);
        return phi(x) * Cum_NormalKC((b - rho * x) / s);
    }
    double operator()(double t) const
    {
        const double x = std::log(t);
        return Fxfx(x) / t;
    }
    void batch(const double* v, double* r, std::int32_t n) const
    {
        const double s = std::sqrt(1.0 - rho * rho);
        detail::evaluateNodes(
            v, r, n,
            [&](double t, double& x) {
                x = std::log(t);
                return (b - rho * x) / s;
            },
            [](double t, double x, double c) { return phi(x) * c / t; });
    }
};

// a1 < X < a2, Y > b, in x.
struct Funcfcp {
    double rho;
    double b;

    Funcfcp(double vrho, double vb) : rho(vrho), b(vb) {}

    double operator()(double x) const
    {
        const double s = std::sqrt(1.0 - rho * rho);
        return phi(x) * (1.0 - Cum_NormalKC((b - rho * x) / s));
    }
    void batch(const double* v, double* r, std::int32_t n) const
    {
        const double s = std::sqrt(1.0 - rho * rho);
        detail::evaluateNodes(
            v, r, n,
            [&](double w, double& x) {
                x = w;
                return (b - rho * x) / s;
            },
            [](double, double x, double c) { return phi(x) * (1.0 - c); });
    }
};

// a1 < X < a2, Y < b, in x.
struct Funcfcn {
    double rho;
    double b;

    Funcfcn(double vrho, double vb) : rho(vrho), b(vb) {}

    double operator()(double x) const
    {
        const double s = std::sqrt(1.0 - rho * rho);
        return phi(x) * Cum_NormalKC((b - rho * x) / s);
    }
    void batch(const double* v, double* r, std::int32_t n) const
    {
        const double s = std::sqrt(1.0 - rho * rho);
        detail::evaluateNodes(
            v, r, n,
            [&](double w, double& x) {
                x = w;
                return (b - rho * x) / s;
            },
            [](double, double x, double c) { return phi(x) * c; });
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
            for (std::int32_t l = 0; l < m; ++l) {
                r[i + l] = (c[l] - c[m + l]) * phi(v[i + l]);
            }
        }
    }
};

// X > a, b1 < Y < b2, in y.
struct Funcfpc {
    double rho;
    double a;

    Funcfpc(double vrho, double va) : rho(vrho), a(va) {}

    double operator()(double y) const
    {
        const double s = std::sqrt(1.0 - rho * rho);
        return phi(y) * (1.0 - Cum_NormalKC((a - rho * y) / s));
    }
    void batch(const double* v, double* r, std::int32_t n) const
    {
        const double s = std::sqrt(1.0 - rho * rho);
        detail::evaluateNodes(
            v, r, n,
            [&](double w, double& x) {
                x = w;
                return (a - rho * x) / s;
            },
            [](double, double x, double c) { return phi(x) * (1.0 - c); });
    }
};

// X < a, b1 < Y < b2, in y.
struct Funcfnc {
    double rho;
    double a;

    Funcfnc(double vrho, double va) : rho(vrho), a(va) {}

    double operator()(double y) const
    {
        const double s = std::sqrt(1.0 - rho * rho);
        return phi(y) * Cum_NormalKC((a - rho * y) / s);
    }
    void batch(const double* v, double* r, std::int32_t n) const
    {
        const double s = std::sqrt(1.0 - rho * rho);
        detail::evaluateNodes(
            v, r, n,
            [&](double w, double& x) {
                x = w;
                return (a - rho * x) / s;
            },
            [](double, double x, double c) { return phi(x) * c; });
    }
};

}  // namespace cmmn
