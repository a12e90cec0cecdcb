// The batch evaluations must give the bits of the single ones: each lane of
// the lockstep series runs the scalar operations and stops at its own
// convergence, and any slip (a lane stopped late or early, a division by the
// wrong n, a branch taken for the wrong lane) changes last bits that the
// chains would then carry into every later draw.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

#include "numerics/adaptive_gl.h"
#include "numerics/bivariate_integrands.h"
#include "numerics/normal.h"
#include "numerics/normal_batch.h"
#include "numerics/normal_series.h"
#include "numerics/rectangle_probabilities.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

// Same bits, NaN included.
bool same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Arguments of the distribution function: a dense sweep over both tails, the
// ulps around the series/tail boundary at 6.8, around 0 and at the points
// where the result saturates, and the values outside the series.
std::vector<double> cdfArguments()
{
    std::vector<double> z;
    for (int i = -10000; i <= 10000; ++i)
        z.push_back(i * 0.00097);  // steps that hit no round values
    for (const double c : {6.8, -6.8, 0.0, 8.24, -8.37, 1e-300, 5e-324}) {
        double lo = c, hi = c;
        for (int k = 0; k < 8; ++k) {
            z.push_back(lo);
            z.push_back(hi);
            lo = std::nextafter(lo, -inf);
            hi = std::nextafter(hi, inf);
        }
    }
    for (const double v : {-0.0, 37.5, -37.5, 1e300, -1e300, inf, -inf, nan, -nan})
        z.push_back(v);
    return z;
}

// Interleaves series lanes with tail, zero and NaN lanes so that every chunk
// mixes lanes that converge after different numbers of passes.
std::vector<double> shuffled(std::vector<double> v)
{
    for (std::size_t i = 0; i + 7 < v.size(); i += 5)
        std::swap(v[i], v[v.size() - 1 - i]);
    return v;
}

TEST(BatchEvaluation, DistributionFunctionMatchesSingleCallsForEveryBatchLength)
{
    const std::vector<double> orders[] = {cdfArguments(), shuffled(cdfArguments())};
    for (const std::vector<double>& z : orders) {
        for (const std::int32_t len : {1, 2, 3, 9, 17, 18, 35, 36, 37, 73, 1000}) {
            std::vector<double> p(z.size()), w(z.size()), r(z.size());
            for (std::size_t i = 0; i < z.size(); i += len) {
                const std::int32_t m = static_cast<std::int32_t>(std::min<std::size_t>(len, z.size() - i));
                cmmn::Cum_NormalKC_batch(z.data() + i, p.data() + i, m);
                cmmn::Cum_NormalKC_wide(z.data() + i, w.data() + i, m);
                cmmn::normal_0_to_z_batch(z.data() + i, r.data() + i, m);
            }
            int wrong = 0;
            for (std::size_t i = 0; i < z.size(); ++i) {
                const double expected = cmmn::Cum_NormalKC(z[i]);
                if (!same(p[i], expected) || !same(w[i], expected) || !same(r[i], cmmn::normal_0_to_z(z[i]))) {
                    if (++wrong <= 3)
                        ADD_FAILURE() << "batch length " << len << ", z = " << z[i];
                }
            }
            EXPECT_EQ(wrong, 0) << "batch length " << len;
        }
    }
}

// The comparisons of the wide batch mean something only where it runs.
TEST(BatchEvaluation, WideSeriesRunsWhereTheProcessorHasIt)
{
#if defined(__x86_64__) && defined(__GNUC__) && !defined(_WIN32)
    EXPECT_EQ(cmmn::detail::wideSeriesSums() != nullptr, __builtin_cpu_supports("avx2") != 0);
#else
    EXPECT_EQ(cmmn::detail::wideSeriesSums(), nullptr);
#endif
}

TEST(BatchEvaluation, DistributionFunctionInPlace)
{
    std::vector<double> z = shuffled(cdfArguments());
    std::vector<double> p = z;
    std::vector<double> w = z;
    cmmn::Cum_NormalKC_batch(p.data(), p.data(), static_cast<std::int32_t>(p.size()));
    cmmn::Cum_NormalKC_wide(w.data(), w.data(), static_cast<std::int32_t>(w.size()));
    for (std::size_t i = 0; i < z.size(); ++i) {
        ASSERT_TRUE(same(p[i], cmmn::Cum_NormalKC(z[i]))) << "z = " << z[i];
        ASSERT_TRUE(same(w[i], cmmn::Cum_NormalKC(z[i]))) << "wide, z = " << z[i];
    }
}

TEST(BatchEvaluation, DensityGivesTheBitsOfTheSingleCall)
{
    // cdfArguments spans the series, the tail, zeros, infinities and NaN;
    // their squares halved reach exp's subnormal and zero results.
    std::vector<double> x = shuffled(cdfArguments());
    for (const double v : {38.0, 38.6, -38.7, 40.0, 1e160, 1e-160})
        x.push_back(v);
    std::vector<double> d(x.size());
    cmmn::phi_batch(x.data(), d.data(), static_cast<std::int32_t>(x.size()));
    for (std::size_t i = 0; i < x.size(); ++i)
        ASSERT_TRUE(same(d[i], cmmn::phi(x[i]))) << "x = " << x[i];
}

struct Bounds {
    double rho;
    double b1;  // the bound of the integrand, or the lower one of Funcfcc
    double b2;  // the upper bound of Funcfcc
};

template <class F>
void expectBatchEqualsSingle(const F& f, const std::vector<double>& v, const char* name, const Bounds& c)
{
    const auto what = [&] { return testing::Message() << name << " rho " << c.rho << " bound " << c.b1; };
    std::vector<double> r(v.size());
    // Batches as the integrator forms them (9 and 18) and one longer run.
    for (const std::int32_t len : {9, 18, 50}) {
        for (std::size_t i = 0; i < v.size(); i += len) {
            const std::int32_t m = static_cast<std::int32_t>(std::min<std::size_t>(len, v.size() - i));
            f.batch(v.data() + i, r.data() + i, m);
        }
        int wrong = 0;
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!same(r[i], f(v[i])) && ++wrong <= 3)
                ADD_FAILURE() << what() << ", batch length " << len << ", argument " << v[i];
        }
        EXPECT_EQ(wrong, 0) << what() << ", batch length " << len;
    }
}

// x from -12 to 12 densely, plus the points outside the ordinary range.
std::vector<double> xArguments()
{
    std::vector<double> x;
    for (int i = -6000; i <= 6000; ++i)
        x.push_back(i * 0.002003);
    for (const double v : {0.0, -0.0, 40.0, -40.0, inf, -inf, nan})
        x.push_back(v);
    return x;
}

// t = -exp(-x) for the upper ray (t < 0) or exp(x) for the lower ray (t > 0),
// with t down to the smallest magnitudes next to the open end at 0.
std::vector<double> tArguments(double sign)
{
    std::vector<double> t;
    for (const double x : xArguments())
        if (std::isfinite(x))
            t.push_back(sign * std::exp(sign < 0 ? -x : x));
    for (const double m : {1e-300, 5e-324, 1e-30, 1.0, 2.5e5})
        t.push_back(sign * m);
    t.push_back(nan);
    return t;
}

// Correlations near both ends and 0, bounds inside, far out and around the
// point where the argument (b - rho v) / s crosses the series' 6.8 boundary.
const Bounds bounds[] = {
    {0.0, 0.3, 1.1},    {0.5, -0.7, 0.0},  {-0.5, 1.4, 2.2}, {0.95, -1.8, -0.2},
    {-0.95, 0.1, 0.9},  {0.999, 2.5, 3.5}, {0.2, 6.8, 7.0},  {-0.3, -6.5, 6.5},
    {0.75, -4.0, -3.9}, {0.01, 0.0, 0.0},
};

TEST(BatchEvaluation, EveryIntegrandMatchesItsSingleCalls)
{
    static_assert(myLib::BatchIntegrand<cmmn::Funcfpp> && myLib::BatchIntegrand<cmmn::Funcfpn>
                  && myLib::BatchIntegrand<cmmn::Funcfnp> && myLib::BatchIntegrand<cmmn::Funcfnn>
                  && myLib::BatchIntegrand<cmmn::Funcfcp> && myLib::BatchIntegrand<cmmn::Funcfcn>
                  && myLib::BatchIntegrand<cmmn::Funcfcc> && myLib::BatchIntegrand<cmmn::Funcfpc>
                  && myLib::BatchIntegrand<cmmn::Funcfnc>,
                  "every integrand takes the batched path");
    static_assert(!myLib::BatchIntegrand<myLib::NodeByNode<cmmn::Funcfcc>>);

    const std::vector<double> x = xArguments();
    const std::vector<double> tUpper = tArguments(-1.0);
    const std::vector<double> tLower = tArguments(1.0);
    for (const Bounds& c : bounds) {
        expectBatchEqualsSingle(cmmn::Funcfpp(c.rho, c.b1), tUpper, "Funcfpp", c);
        expectBatchEqualsSingle(cmmn::Funcfpn(c.rho, c.b1), tUpper, "Funcfpn", c);
        expectBatchEqualsSingle(cmmn::Funcfnp(c.rho, c.b1), tLower, "Funcfnp", c);
        expectBatchEqualsSingle(cmmn::Funcfnn(c.rho, c.b1), tLower, "Funcfnn", c);
        expectBatchEqualsSingle(cmmn::Funcfcp(c.rho, c.b1), x, "Funcfcp", c);
        expectBatchEqualsSingle(cmmn::Funcfcn(c.rho, c.b1), x, "Funcfcn", c);
        expectBatchEqualsSingle(cmmn::Funcfcc(c.rho, c.b1, c.b2), x, "Funcfcc", c);
        expectBatchEqualsSingle(cmmn::Funcfpc(c.rho, c.b1), x, "Funcfpc", c);
        expectBatchEqualsSingle(cmmn::Funcfnc(c.rho, c.b1), x, "Funcfnc", c);
    }
}

// The integrator sums the batched values in the written order: the whole
// recursion, all nine rectangle functions, gives the node-by-node bits.
TEST(BatchEvaluation, RectangleProbabilitiesMatchTheNodeByNodeRule)
{
    using cmmn::NodeEvaluation;
    const double limits[] = {-3.1, -1.0, -0.2, 0.0, 0.45, 1.7, 4.2};
    int compared = 0;
    for (const double rho : {-0.95, -0.4, 0.0, 0.3, 0.95}) {
        for (const double a1 : limits) {
            for (const double a2 : limits) {
                if (a2 < a1)
                    continue;
                const double b1 = a1 * 0.7 - 0.1;
                const double b2 = a2 * 0.9 + 0.05;
                const auto both = [&](auto calc, const char* name) {
                    const double scalar = calc(NodeEvaluation::Scalar);
                    const double batched = calc(NodeEvaluation::Batched);
                    EXPECT_TRUE(same(scalar, batched))
                        << name << " rho " << rho << " a " << a1 << ", " << a2 << ": " << scalar << " vs " << batched;
                    ++compared;
                };
                both([&](NodeEvaluation h) { return cmmn::CalcPpp(rho, a1, b2, h); }, "CalcPpp");
                both([&](NodeEvaluation h) { return cmmn::CalcPpc(rho, a1, b1, b2, h); }, "CalcPpc");
                both([&](NodeEvaluation h) { return cmmn::CalcPpn(rho, a2, b1, h); }, "CalcPpn");
                both([&](NodeEvaluation h) { return cmmn::CalcPcp(rho, a1, a2, b1, h); }, "CalcPcp");
                both([&](NodeEvaluation h) { return cmmn::CalcPcc(rho, a1, a2, b1, b2, h); }, "CalcPcc");
                both([&](NodeEvaluation h) { return cmmn::CalcPcn(rho, a1, a2, b2, h); }, "CalcPcn");
                both([&](NodeEvaluation h) { return cmmn::CalcPnp(rho, a2, b1, h); }, "CalcPnp");
                both([&](NodeEvaluation h) { return cmmn::CalcPnc(rho, a1, b1, b2, h); }, "CalcPnc");
                both([&](NodeEvaluation h) { return cmmn::CalcPnn(rho, a1, b2, h); }, "CalcPnn");
            }
        }
    }
    EXPECT_EQ(compared, 5 * 28 * 9);
}

// A rule applied directly: Gauss_Legendre on its own (9 nodes) as well as
// through calcIntegral (18), on an integrand that returns NaN in places so
// that the recursion runs to the depth limit.
TEST(BatchEvaluation, IntegratorStepsMatchOnTheirOwn)
{
    cmmn::Funcfpp f(0.6, -0.3);
    myLib::NodeByNode<cmmn::Funcfpp> single{&f};
    myLib::TAdaptiveGL<cmmn::Funcfpp> batched(&f, 1e-10, 5);
    myLib::TAdaptiveGL<myLib::NodeByNode<cmmn::Funcfpp>> written(&single, 1e-10, 5);
    for (const double a : {-40.0, -3.0, -1.0, -0.25, -1e-9}) {
        EXPECT_TRUE(same(batched.Gauss_Legendre(a, 0.0), written.Gauss_Legendre(a, 0.0))) << a;
        EXPECT_TRUE(same(batched.integral(a, 0.0), written.integral(a, 0.0))) << a;
    }
    // Past t = 0 the logarithm gives NaN: nothing settles before depth 6.
    EXPECT_TRUE(same(batched.integral(-0.5, 0.5), written.integral(-0.5, 0.5)));
    EXPECT_TRUE(std::isnan(batched.integral(-0.5, 0.5)));
}

// Forwards each step to F's batch evaluation and notes the step's place and
// nodes.
template <class F>
struct PlaceRecorder {
    const F* f;
    std::map<std::uint64_t, std::vector<double>>* steps;
    bool* repeated;
    void step(std::uint64_t p, const double* v, double* r) const
    {
        *repeated = *repeated || steps->count(p) != 0;
        (*steps)[p] = std::vector<double>(v, v + 18);
        f->batch(v, r, 18);
    }
};

// A stepped integrand is told the place of each step: distinct places within
// one integral, each below its parent, and integrals over the same interval
// with different integrands (so different subdivisions) meet the same nodes
// wherever they reach the same place. The sums are those of the written rule.
TEST(BatchEvaluation, SteppedIntegrandsLearnTheirStepsPlaces)
{
    static_assert(myLib::SteppedIntegrand<PlaceRecorder<cmmn::Funcfcc>>);
    struct Case {
        double a, b;
    };
    // The second interval is wide enough to be split below the depth limit;
    // the third is the lower ray in t.
    for (const Case c : {Case{-0.4, 0.35}, Case{-3.5, 2.0}, Case{0.0, std::exp(1.2)}}) {
        std::map<std::uint64_t, std::vector<double>> all;
        int integrals = 0;
        for (const double rho : {-0.9, 0.1, 0.7}) {
            for (const double bound : {-2.0, 0.3, 5.0}) {
                const cmmn::Funcfcn f(rho, bound);
                std::map<std::uint64_t, std::vector<double>> steps;
                bool repeated = false;
                PlaceRecorder<cmmn::Funcfcn> rec{&f, &steps, &repeated};
                myLib::TAdaptiveGL<PlaceRecorder<cmmn::Funcfcn>> stepped(&rec, 1e-10, 5);
                myLib::NodeByNode<cmmn::Funcfcn> single{&f};
                myLib::TAdaptiveGL<myLib::NodeByNode<cmmn::Funcfcn>> written(&single, 1e-10, 5);
                EXPECT_TRUE(same(stepped.integral(c.a, c.b), written.integral(c.a, c.b))) << rho << " " << bound;
                EXPECT_FALSE(repeated);
                ASSERT_EQ(steps.count(1), 1u);
                for (const auto& [place, nodes] : steps) {
                    EXPECT_TRUE(place == 1 || steps.count(place / 2) == 1) << "place " << place;
                    const auto met = all.find(place);
                    if (met != all.end()) {
                        for (int i = 0; i < 18; ++i)
                            EXPECT_TRUE(same(met->second[i], nodes[i])) << "place " << place << " node " << i;
                    }
                    all[place] = nodes;
                }
                ++integrals;
            }
        }
        // The integrands did not all stop at the same depth.
        EXPECT_GT(all.size(), 3u) << c.a << ", " << c.b;
        EXPECT_EQ(integrals, 9);
    }
}

}  // namespace
