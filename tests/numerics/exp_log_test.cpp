// Needs MPFR, which the Windows build may lack: there scripts/exp-log-wine.sh
// checks the same bits against the Linux build's instead.
#if POLYCHORIC_HAVE_MPFR
#include "numerics/exp_log.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "numerics/exp_log_tables.h"

// The engine's exp, log and pow against MPFR's correctly rounded values. The
// Release build checks 10^7 arguments over the ranges the engine uses and
// the whole double range; the sanitizer builds check every 100th of them.

#ifndef POLYCHORIC_EXP_LOG_SAMPLE_DIVISOR
#define POLYCHORIC_EXP_LOG_SAMPLE_DIVISOR 1
#endif

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMinSub = std::numeric_limits<double>::denorm_min();
constexpr double kMinNormal = std::numeric_limits<double>::min();
constexpr double kMax = std::numeric_limits<double>::max();

enum class Fn { Exp, Log, Pow };

// MPFR with the exponent range of doubles, so that results round (and
// underflow to subnormals) as a double does.
class Mpfr {
public:
    Mpfr()
    {
        mpfr_set_emin(-1073);
        mpfr_set_emax(1024);
        mpfr_inits2(53, v_, w_, static_cast<mpfr_ptr>(nullptr));
    }
    ~Mpfr() { mpfr_clears(v_, w_, static_cast<mpfr_ptr>(nullptr)); }
    Mpfr(const Mpfr&) = delete;
    Mpfr& operator=(const Mpfr&) = delete;

    double operator()(Fn fn, double x, double y = 0.0)
    {
        mpfr_set_d(v_, x, MPFR_RNDN);
        int t = 0;
        if (fn == Fn::Exp) {
            t = mpfr_exp(v_, v_, MPFR_RNDN);
        } else if (fn == Fn::Log) {
            t = mpfr_log(v_, v_, MPFR_RNDN);
        } else {
            mpfr_set_d(w_, y, MPFR_RNDN);
            t = mpfr_pow(v_, v_, w_, MPFR_RNDN);
        }
        mpfr_subnormalize(v_, t, MPFR_RNDN);
        return mpfr_get_d(v_, MPFR_RNDN);
    }

private:
    mpfr_t v_;
    mpfr_t w_;
};

double engine(Fn fn, double x, double y = 0.0)
{
    switch (fn) {
    case Fn::Exp:
        return cmmn::myExp(x);
    case Fn::Log:
        return cmmn::myLog(x);
    case Fn::Pow:
        return cmmn::myPow(x, y);
    }
    return kNaN;
}

// Doubles between a and b, counting across zero (+0 and -0 are one apart).
std::int64_t ulpsApart(double a, double b)
{
    const auto ordinal = [](double v) {
        const std::int64_t i = std::bit_cast<std::int64_t>(v);
        return i < 0 ? std::numeric_limits<std::int64_t>::min() - i - 1 : i;
    };
    const std::int64_t d = ordinal(a) - ordinal(b);
    return d < 0 ? -d : d;
}

bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// A 64-bit linear congruential generator: uniform doubles in [0, 1).
class Uniform {
public:
    explicit Uniform(std::uint64_t seed) : state_(seed) {}
    double operator()()
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) * 0x1p-53;
    }
    std::uint64_t bits()
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return state_;
    }

private:
    std::uint64_t state_;
};

// 2^e (1 + u): log-uniform over [2^lo, 2^hi).
double logUniform(Uniform& u, int lo, int hi)
{
    const int e = lo + static_cast<int>(u.bits() >> 40) % (hi - lo);
    return std::ldexp(1.0 + u(), e);
}

struct Range {
    std::string name;
    Fn fn;
    int count;  // arguments in the Release build
    std::function<void(Uniform&, double&, double&)> draw;
};

// Ranges the engine meets, and the whole domain. Counts add up to 10^7.
std::vector<Range> ranges()
{
    return {
        // Every finite argument of exp, uniformly: overflow, subnormal results, zero.
        {"ExpWholeRange", Fn::Exp, 2000000, [](Uniform& u, double& x, double&) { x = u() * 1460.0 - 748.0; }},
        // -x^2/2 of the density and the series, -u/2, the tail, the kernel density.
        {"ExpDensityArguments", Fn::Exp, 2000000, [](Uniform& u, double& x, double&) { x = -u() * 60.0; }},
        // Small arguments, both signs, down to subnormals.
        {"ExpSmallArguments", Fn::Exp, 2100000,
         [](Uniform& u, double& x, double&) { x = (u() < 0.5 ? -1.0 : 1.0) * logUniform(u, -1074, 0); }},
        // Every positive double, log-uniformly (subnormals included).
        {"LogWholeRange", Fn::Log, 1000000, [](Uniform& u, double& x, double&) { x = logUniform(u, -1074, 1024); }},
        // Probabilities and uniforms in (0, 1): the log-likelihood, the variates.
        {"LogProbabilities", Fn::Log, 1000000, [](Uniform& u, double& x, double&) { x = u() + 0x1p-54; }},
        // Near 1, where ln x is small and relative accuracy is hardest.
        {"LogNearOne", Fn::Log, 500000,
         [](Uniform& u, double& x, double&) { x = 1.0 + (u() < 0.5 ? -1.0 : 1.0) * logUniform(u, -53, -4); }},
        // The gamma variate: p^(1/a), p in (0, 1], 0 < a < 1.
        {"PowGammaShapeBelowOne", Fn::Pow, 600000,
         [](Uniform& u, double& x, double& y) {
             x = 1.0 - u();
             y = 1.0 / (1.0 - u());
         }},
        // The gamma variate: z^(a - 1), z > 1, 0 < a < 1.
        {"PowGammaLargeBase", Fn::Pow, 400000,
         [](Uniform& u, double& x, double& y) {
             x = 1.0 + logUniform(u, -30, 10);
             y = -u();
         }},
        // Positive bases over a wide range, exponents of either sign.
        {"PowWide", Fn::Pow, 400000,
         [](Uniform& u, double& x, double& y) {
             x = logUniform(u, -60, 60);
             y = (u() - 0.5) * 40.0;
         }},
    };
}

class Accuracy : public testing::TestWithParam<Range> {};

TEST_P(Accuracy, CorrectlyRoundedAlmostAlwaysAndNeverMoreThanOneUlpOff)
{
    const Range& r = GetParam();
    const int count = r.count / POLYCHORIC_EXP_LOG_SAMPLE_DIVISOR;
    Mpfr reference;
    Uniform u(std::hash<std::string>{}(r.name) | 1);
    int misrounded = 0;
    for (int i = 0; i < count; ++i) {
        double x = 0.0;
        double y = 0.0;
        r.draw(u, x, y);
        const double expected = reference(r.fn, x, y);
        const double got = engine(r.fn, x, y);
        if (!sameBits(got, expected)) {
            ++misrounded;
            ASSERT_LE(ulpsApart(got, expected), 1) << std::hexfloat << "x = " << x << " y = " << y
                                                   << " got " << got << " expected " << expected;
        }
    }
    // Correctly rounded on at least 99.9% of arguments.
    EXPECT_LE(misrounded, count / 1000) << misrounded << " of " << count << " misrounded";
}

INSTANTIATE_TEST_SUITE_P(ExpLog, Accuracy, testing::ValuesIn(ranges()),
                         [](const testing::TestParamInfo<Range>& info) { return info.param.name; });

// Arguments at the edges: zeros, infinities, subnormals, the overflow and
// underflow thresholds and the normal/subnormal boundary of the result, with
// their neighbours. MPFR gives the expected value, signs of zero included.
std::vector<double> edgeArguments()
{
    std::vector<double> v = {0.0,       -0.0,       kMinSub,     -kMinSub,    kMinNormal, -kMinNormal, 0x1p-54,
                             -0x1p-54,  0x1p-53,    -0x1p-53,    0x1p-52,     1.0,        -1.0,        2.0,
                             0.5,       kMax,       -kMax,       709.0,       -708.0,     709.78,     -745.13,
                             -745.14,   -744.44,    -708.39,     -708.40,     710.0,      -746.0,      1e-300,
                             3.0,       0.1,        -0.1,        1e-10,       88.0,       -1074.0,     1024.0};
    const double anchors[] = {709.782712893383973096,  // ln(DBL_MAX)
                              -708.396418532264106335,  // ln(2^-1022)
                              -744.440071921381262315,  // ln(2^-1074)
                              -745.133219101941108420,  // ln(2^-1075): below, exp rounds to 0
                              1.0, 0.0};
    for (double a : anchors) {
        double lo = a;
        double hi = a;
        for (int i = 0; i < 4; ++i) {
            lo = std::nextafter(lo, -kInf);
            hi = std::nextafter(hi, kInf);
            v.push_back(lo);
            v.push_back(hi);
        }
    }
    for (int e = -1074; e <= 1023; e += 7) {
        v.push_back(std::ldexp(1.0, e));
        v.push_back(std::nextafter(std::ldexp(1.0, e), 0.0));
    }
    return v;
}

TEST(ExpLogEdges, FiniteEdgesMatchMpfrToTheBit)
{
    Mpfr reference;
    for (Fn fn : {Fn::Exp, Fn::Log}) {
        for (double x : edgeArguments()) {
            const double expected = reference(fn, x);
            const double got = engine(fn, x);
            if (std::isnan(expected)) {
                EXPECT_TRUE(std::isnan(got)) << std::hexfloat << x;
            } else {
                EXPECT_TRUE(sameBits(got, expected))
                    << (fn == Fn::Exp ? "exp(" : "log(") << std::hexfloat << x << ") = " << got << ", expected "
                    << expected;
            }
        }
    }
}

TEST(ExpLogEdges, InfinitiesAndNotANumber)
{
    struct Case {
        double x;
        double exp;
        double log;
    };
    const Case cases[] = {
        {kInf, kInf, kInf},      {-kInf, 0.0, kNaN},      {kNaN, kNaN, kNaN}, {0.0, 1.0, -kInf},
        {-0.0, 1.0, -kInf},      {-kMinSub, 1.0, kNaN},
    };
    for (const Case& c : cases) {
        const double e = cmmn::myExp(c.x);
        const double l = cmmn::myLog(c.x);
        if (std::isnan(c.exp)) {
            EXPECT_TRUE(std::isnan(e)) << c.x;
        } else {
            EXPECT_EQ(e, c.exp) << c.x;
            EXPECT_FALSE(std::signbit(e)) << c.x;
        }
        if (std::isnan(c.log)) {
            EXPECT_TRUE(std::isnan(l)) << c.x;
        } else {
            EXPECT_EQ(l, c.log) << c.x;
        }
    }
}

// pow's special cases (C's Annex F) and edges of its range, against MPFR,
// whose mpfr_pow follows the same rules, signs of zeros and infinities
// included. Finite nonzero results may be 1 ulp off (DBL_MAX^0.5 lies
// 2^-108 relative from a midpoint); zeros, infinities, NaN and 1 are exact.
TEST(ExpLogEdges, PowSpecialCasesMatchMpfr)
{
    const double bases[] = {0.0,  -0.0, 1.0, -1.0,    2.0,     -2.0,  0.5,    -0.5,    kInf,  -kInf,
                            kNaN, 3.0,  -3.0, kMinSub, -kMinSub, kMax, -kMax, 1e-300, 0.9999, 1.0001};
    const double exponents[] = {0.0,  -0.0, 1.0,   -1.0, 2.0,  -2.0,   3.0,    -3.0,     0.5,    -0.5,
                                kInf, -kInf, kNaN, 1e10, -1e10, 0x1p53, 0x1p53 + 2.0, 0x1p52 + 1.0, 1e300, -1e300,
                                1075.0, -1075.0, 1024.0, 7.5};
    Mpfr reference;
    for (double x : bases) {
        for (double y : exponents) {
            const double expected = reference(Fn::Pow, x, y);
            const double got = cmmn::myPow(x, y);
            if (std::isnan(expected)) {
                EXPECT_TRUE(std::isnan(got)) << std::hexfloat << "pow(" << x << ", " << y << ") = " << got;
            } else if (std::isfinite(expected) && expected != 0.0 && expected != 1.0) {
                EXPECT_LE(ulpsApart(got, expected), 1)
                    << std::hexfloat << "pow(" << x << ", " << y << ") = " << got << ", expected " << expected;
            } else {
                EXPECT_TRUE(sameBits(got, expected))
                    << std::hexfloat << "pow(" << x << ", " << y << ") = " << got << ", expected " << expected;
            }
        }
    }
}

// The batch forms against the single calls, lane by lane, on arguments that
// mix the fast path with every edge (so pairs split between the two paths),
// at odd and even lengths, in place and not.
TEST(ExpLogBatch, EveryLaneHasTheBitsOfTheSingleCall)
{
    std::vector<double> args = edgeArguments();
    args.push_back(kInf);
    args.push_back(-kInf);
    args.push_back(kNaN);
    Uniform u(7);
    for (int i = 0; i < 20000; ++i) {
        args.push_back(u() * 1460.0 - 748.0);
        args.push_back(logUniform(u, -1074, 1024));
        args.push_back(-u() * 40.0);
        args.push_back(u());
    }
    for (const auto& [batch, single] :
         {std::pair{&cmmn::myExpBatch, &cmmn::myExp}, std::pair{&cmmn::myLogBatch, &cmmn::myLog}}) {
        for (std::size_t n : {args.size(), args.size() - 1, std::size_t{1}, std::size_t{0}}) {
            std::vector<double> out(n, 123.0);
            batch(args.data(), out.data(), static_cast<std::int32_t>(n));
            std::vector<double> inPlace(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(n));
            batch(inPlace.data(), inPlace.data(), static_cast<std::int32_t>(n));
            for (std::size_t i = 0; i < n; ++i) {
                const double s = single(args[i]);
                ASSERT_TRUE(sameBits(out[i], s)) << std::hexfloat << args[i] << ": " << out[i] << " vs " << s;
                ASSERT_TRUE(sameBits(inPlace[i], s)) << std::hexfloat << args[i];
            }
        }
    }
}

// Every table entry and constant is the nearest double (or the nearest
// multiple of the stated power of two) to its value, derived again here.
TEST(ExpLogTables, EveryEntryIsTheRoundedTrueValue)
{
    namespace d = cmmn::exp_log_detail;
    mpfr_t v, t, ln2;
    mpfr_inits2(300, v, t, ln2, static_cast<mpfr_ptr>(nullptr));
    mpfr_const_log2(ln2, MPFR_RNDN);
    // hi is v rounded to a multiple of 2^-bits (bits < 0: to a double), lo
    // the rest rounded to a double.
    const auto check = [&](double hi, double lo, int bits, const std::string& what) {
        mpfr_set(t, v, MPFR_RNDN);
        if (bits >= 0) {
            mpfr_mul_2si(t, t, bits, MPFR_RNDN);
            mpfr_rint(t, t, MPFR_RNDN);
            mpfr_div_2si(t, t, bits, MPFR_RNDN);
        }
        const double h = mpfr_get_d(t, MPFR_RNDN);
        mpfr_sub_d(t, v, h, MPFR_RNDN);
        EXPECT_EQ(hi, h) << what;
        EXPECT_EQ(lo, mpfr_get_d(t, MPFR_RNDN)) << what;
    };
    mpfr_div_2ui(v, ln2, 8, MPFR_RNDN);
    check(d::kLn2By256Hi, d::kLn2By256Lo, 41, "ln2/256");
    mpfr_set(v, ln2, MPFR_RNDN);
    check(d::kLn2Hi, d::kLn2Lo, 42, "ln2");
    mpfr_ui_div(v, 256, ln2, MPFR_RNDN);
    EXPECT_EQ(d::k256ByLn2, mpfr_get_d(v, MPFR_RNDN));
    for (int j = 0; j < 256; ++j) {
        mpfr_set_si_2exp(v, j, -8, MPFR_RNDN);
        mpfr_exp2(v, v, MPFR_RNDN);
        check(d::kExp2Hi[j], d::kExp2Lo[j], -1, "2^(j/256), j = " + std::to_string(j));
    }
    for (int j = 0; j <= 128; ++j) {
        mpfr_set_si_2exp(v, 128 + j, -7, MPFR_RNDN);
        mpfr_log(v, v, MPFR_RNDN);
        check(d::kLogFHi[j], d::kLogFLo[j], 42, "ln F, j = " + std::to_string(j));
        mpfr_set_si_2exp(v, 128 + j, -7, MPFR_RNDN);
        mpfr_ui_div(v, 1, v, MPFR_RNDN);
        check(d::kInvFHi[j], d::kInvFLo[j], 9, "1/F, j = " + std::to_string(j));
    }
    mpfr_clears(v, t, ln2, static_cast<mpfr_ptr>(nullptr));
}

}  // namespace

#endif
