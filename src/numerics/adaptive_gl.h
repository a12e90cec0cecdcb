#pragma once

#include <cmath>
#include <cstdint>

// Adaptive Gauss-Legendre quadrature of a function object over a finite
// interval: each call compares the 9-point rule on the two halves with the
// caller's estimate for the whole and recurses until they agree, the integral
// is negligible or the depth limit is passed. An interval 1.0 wide or wider is
// always split.

namespace myLib {

// The 9-point Gauss-Legendre rule on [-1, 1], in ascending order of node.
// Nodes are the roots of P9, weights 2 / ((1 - x^2) P9'(x)^2), both computed
// with 60-digit arithmetic (Newton's method on the three-term recurrence of
// P9) and agreeing with Abramowitz and Stegun, Table 25.4, to all 15 printed
// digits. Checked: the weights sum to 2 and the rule integrates x^k exactly
// for k <= 17. The literals carry more digits than a double so that each is
// correctly rounded.
inline constexpr double GL9_nodes[9] = {
    -0.968160239507626089835576202904,
    -0.836031107326635794299429788070,
    -0.613371432700590397308702039341,
    -0.324253423403808929038538014643,
    0.0,
    0.324253423403808929038538014643,
    0.613371432700590397308702039341,
    0.836031107326635794299429788070,
    0.968160239507626089835576202904,
};
inline constexpr double GL9_weights[9] = {
    0.0812743883615744119718921581105,
    0.180648160694857404058472031243,
    0.260610696402935462318742869419,
    0.312347077040002840068630406584,
    0.330239355001259763164525069287,
    0.312347077040002840068630406584,
    0.260610696402935462318742869419,
    0.180648160694857404058472031243,
    0.0812743883615744119718921581105,
};

// A function object that can evaluate several nodes at once:
// f.batch(v, r, n) sets r[i] to exactly the bits of f(v[i]) for i < n.
template <class F>
concept BatchIntegrand = requires(const F& f, const double* v, double* r, std::int32_t n) {
    f.batch(v, r, n);
};

// A function object told which integrator step it evaluates: f.step(p, v, r)
// sets r[i] to exactly the bits of f(v[i]) for the 18 nodes of step p, where
// p is the step's place in the binary tree of subintervals of the interval
// given to integral() or calcIntegral(): 1 for that interval, 2p and 2p + 1
// for the halves of step p, and 0 once a place would no longer fit in 64
// bits. Steps with the same nonzero place in integrals over the same interval
// have the same nodes bit for bit, which lets integrals over one interval
// share what they compute at them.
template <class F>
concept SteppedIntegrand = requires(const F& f, std::uint64_t p, const double* v, double* r) {
    f.step(p, v, r);
};

// Hides the batch evaluation of a function object, so that the integrator
// calls it node by node as the rule is written.
template <class F>
struct NodeByNode {
    const F* f;
    double operator()(double v) const { return (*f)(v); }
};

// F needs double operator()(double) that leaves the object unchanged; with a
// batch evaluation as well, the 18 nodes of a step are evaluated in one batch
// and then summed in the written order, which gives the same bits. The
// function object is not owned and must outlive the integrator.
template <class F>
class TAdaptiveGL {
public:
    std::int32_t maxdepth;
    double acc;
    F* f;
    // Subintervals accepted at the depth limit without meeting the accuracy.
    std::int32_t depth_limit_hits = 0;

    TAdaptiveGL(F* vf, double vacc, std::int32_t vmaxdepth) : maxdepth(vmaxdepth), acc(vacc), f(vf) {}
    virtual ~TAdaptiveGL() = default;

    // Resets depth_limit_hits, so that it counts this integral alone.
    double integral(double a, double b)
    {
        depth_limit_hits = 0;
        double s = 0.0;
        calcIntegral(s, a, b, 0);
        return s;
    }

    // s0: the caller's estimate for [a, b] on entry, the accepted value on
    // return. The bounds must be finite, or the width test never passes.
    void calcIntegral(double& s0, double a, double b, std::int32_t ckdepth) { refine(s0, a, b, ckdepth, 1); }

    // Never evaluates F at a or b: the transformed integrands are undefined
    // at one end of their interval.
    double Gauss_Legendre(double a, double b)
    {
        if constexpr (BatchIntegrand<F>) {
            double v[9];
            double r[9];
            nodes(a, b, v);
            f->batch(v, r, 9);
            return weightedSum(a, b, r);
        } else {
            const double h = (b - a) * 0.5;
            const double c = (a + b) * 0.5;
            double S = 0.0;
            for (int i = 0; i < 9; ++i) {
                const double v = GL9_nodes[i] * h + c;
                S = (*f)(v) * GL9_weights[i] + S;
            }
            return h * S;
        }
    }

private:
    // calcIntegral with the step's place in the tree of subintervals.
    void refine(double& s0, double a, double b, std::int32_t ckdepth, std::uint64_t place)
    {
        ++ckdepth;
        const double m = (a + b) * 0.5;
        double s1;
        double s2;
        if constexpr (SteppedIntegrand<F>) {
            double v[18];
            double r[18];
            nodes(a, m, v);
            nodes(m, b, v + 9);
            f->step(place, v, r);
            s1 = weightedSum(a, m, r);
            s2 = weightedSum(m, b, r + 9);
        } else if constexpr (BatchIntegrand<F>) {
            double v[18];
            double r[18];
            nodes(a, m, v);
            nodes(m, b, v + 9);
            f->batch(v, r, 18);
            s1 = weightedSum(a, m, r);
            s2 = weightedSum(m, b, r + 9);
        } else {
            s1 = Gauss_Legendre(a, m);
            s2 = Gauss_Legendre(m, b);
        }
        // A comparison that meets a NaN fails, so NaN estimates split down
        // to the depth limit.
        if (std::fabs(b - a) < 1.0) {
            const bool agreed = std::fabs(s0 - s1 - s2) < std::fabs(s2 + s1) * acc
                                || std::fabs(s2 + s1) + std::fabs(s0) < acc;
            if (ckdepth > maxdepth || agreed) {
                // Past the depth limit the halves are taken as they are,
                // whatever their disagreement; counted so that a caller can
                // tell an integral that met its accuracy from one that did not.
                if (!agreed)
                    ++depth_limit_hits;
                s0 = s2 + s1;
                return;
            }
        }
        const std::uint64_t left = place != 0 && place < (std::uint64_t{1} << 62) ? 2 * place : 0;
        refine(s1, a, m, ckdepth, left);
        refine(s2, m, b, ckdepth, left != 0 ? left + 1 : 0);
        s0 = s2 + s1;
    }

    // The rule split in two for a batch: the nodes, then the sum of the
    // values F took there, each formed as the single loop above forms it.
    static void nodes(double a, double b, double* v)
    {
        const double h = (b - a) * 0.5;
        const double c = (a + b) * 0.5;
        for (int i = 0; i < 9; ++i) {
            v[i] = GL9_nodes[i] * h + c;
        }
    }
    static double weightedSum(double a, double b, const double* r)
    {
        const double h = (b - a) * 0.5;
        double S = 0.0;
        for (int i = 0; i < 9; ++i) {
            S = r[i] * GL9_weights[i] + S;
        }
        return h * S;
    }
};

}  // namespace myLib
