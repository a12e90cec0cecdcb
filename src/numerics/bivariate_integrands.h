#pragma once

#include <cmath>

#include "numerics/normal.h"

// Integrands of the rectangle probabilities of the standard bivariate normal:
// the density of the integrated variable times the conditional probability of
// the other variable's side, Phi((bound - rho v) / s) with s = sqrt(1 - rho^2).
// Two letters name the sides of X and Y: p upper ray, c interval, n lower ray.
// An upper ray of X is integrated in t = -exp(-x) on (-exp(-a), 0), a lower
// ray in t = exp(x) on (0, exp(a)); neither is defined at t = 0, which the
// Gauss-Legendre nodes never reach.

namespace cmmn {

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
};

}  // namespace cmmn
