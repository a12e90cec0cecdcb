#include "engine/posterior_density.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "numerics/elementary.h"
#include "numerics/exp_log.h"

namespace engine {

double cut_f(double v)
{
    // The integer part goes through a signed 32-bit integer; outside that
    // range (or for a value that is not a number) the conversion would be
    // undefined, so the plain floor stands in.
    if (!(std::fabs(v) < 2147483648.0))
        return std::floor(v);
    const std::int32_t t = static_cast<std::int32_t>(v);
    if (v >= 0.0)
        return t;
    if (t == v)
        return v;
    return t - 1;
}

double kernel(double x, double c, double w) { return cmmn::myExp(sqr((x - c) / w) * -0.5); }

namespace {

double normalise(double sum, double w, std::int32_t n_data)
{
    return sum / ((cmmn::kSqrtTwoPi * w) * static_cast<double>(n_data));
}

}  // namespace

double k_ave(double x, const double* samples, double w, std::int32_t n_data)
{
    double sum = 0.0;
    for (std::int32_t j = 0; j < n_data; ++j)
        sum += kernel(x, samples[j], w);
    return normalise(sum, w, n_data);
}

// Why skipping is exact. Let R = fl(40 w). A draw c with fl(x - c) >= R gives
// fl(fl(x - c) / w) >= fl(R / w) because rounding is monotonic, and R / w is 40
// to within a relative 2^-52 (40 w is exact or rounded once; w > 0 finite), so
// the quotient is above 39.9, its square above 1592 and the exponent below
// -796. exp of anything below about -745.13 is under half the smallest
// subnormal and rounds to +0.0 (an infinite quotient gives exp(-inf) = +0.0).
// The same holds for fl(x - c) <= -R, since rounding is symmetric in sign.
// Every term is >= +0.0 and the running sum starts at +0.0, so adding a +0.0
// term leaves the sum unchanged: leaving such terms out, while adding the
// others in the same ascending order, gives the same bits. The draws are
// ascending and fl(x - c) falls as c grows, so the skipped draws are a prefix
// and a suffix, found by binary search.
//
// The terms that remain are the kernel's own operations, with the
// exponentials of a run of draws taken side by side (myExpBatch gives each
// lane the bits of myExp) and then added one by one in ascending order, as
// the written sum adds them.
double k_ave_sorted(double x, const double* samples, double w, std::int32_t n_data)
{
    const double reach = 40.0 * w;
    const double* end = samples + n_data;
    const double* first = std::partition_point(samples, end, [x, reach](double c) { return x - c >= reach; });
    const double* last = std::partition_point(first, end, [x, reach](double c) { return x - c > -reach; });
    constexpr std::ptrdiff_t kRun = 256;
    std::array<double, kRun> terms;
    double sum = 0.0;
    for (const double* c = first; c != last;) {
        const auto m = static_cast<std::int32_t>(std::min(kRun, last - c));
        for (std::int32_t i = 0; i < m; ++i)
            terms[static_cast<std::size_t>(i)] = sqr((x - c[i]) / w) * -0.5;
        cmmn::myExpBatch(terms.data(), terms.data(), m);
        for (std::int32_t i = 0; i < m; ++i)
            sum += terms[static_cast<std::size_t>(i)];
        c += m;
    }
    return normalise(sum, w, n_data);
}

double gridLower(double smallest)
{
    double lower = cut_f(smallest * 10.0) / 10.0;
    if (lower < -1.0)
        lower = -1.0;
    return lower;
}

double gridUpper(double largest)
{
    double upper = (cut_f(largest * 10.0) + 1.0) / 10.0;
    if (upper > 1.0)
        upper = 1.0;
    return upper;
}

double gridPoint(std::int32_t i, double lower, double range)
{
    return (static_cast<double>(i) * range) / static_cast<double>(kGridIntervals) + lower;
}

std::int32_t mapIndex(const double* d, std::int32_t count)
{
    std::int32_t m = 0;
    double best = d[0];
    for (std::int32_t i = 1; i < count; ++i) {
        if (best < d[i]) {
            m = i;
            best = d[i];
        }
    }
    return m;
}

namespace {

// The skipping argument needs finite draws, grid points and bandwidth, and
// draws in ascending order; anything else takes the term-by-term sums.
bool fastPathHolds(const double* s, std::int32_t n, double kw, double lower, double range)
{
    if (!(kw > 0.0) || !std::isfinite(kw) || !std::isfinite(lower) || !std::isfinite(range))
        return false;
    for (std::int32_t k = 0; k < n; ++k) {
        if (!std::isfinite(s[k]) || (k > 0 && s[k] < s[k - 1]))
            return false;
    }
    for (std::int32_t i : {0, kGridIntervals}) {
        if (!std::isfinite(gridPoint(i, lower, range)))
            return false;
    }
    return true;
}

}  // namespace

void densityGrid(const double* s, std::int32_t n, double kw, double lower, double range,
                 double* d, GridEvaluation how)
{
    if (how == GridEvaluation::AsWritten || !fastPathHolds(s, n, kw, lower, range)) {
        for (std::int32_t i = 0; i <= kGridIntervals; ++i)
            d[i] = k_ave(gridPoint(i, lower, range), s, kw, n);
        return;
    }
    // Each grid point keeps its own sum, so sharing the points among threads
    // changes nothing in the results.
    tbb::parallel_for(tbb::blocked_range<std::int32_t>(0, kGridIntervals + 1),
                      [=](const tbb::blocked_range<std::int32_t>& r) {
                          for (std::int32_t i = r.begin(); i != r.end(); ++i)
                              d[i] = k_ave_sorted(gridPoint(i, lower, range), s, kw, n);
                      });
}

DensityPass computeDensityPass(const double* s, std::int32_t n, double kw, GridEvaluation how)
{
    DensityPass p;
    p.kw = kw;
    p.lower = gridLower(s[0]);
    p.upper = gridUpper(s[n - 1]);
    p.range = p.upper - p.lower;
    p.d.assign(kGridIntervals + 1, 0.0);
    densityGrid(s, n, kw, p.lower, p.range, p.d.data(), how);
    p.m = mapIndex(p.d.data(), kGridIntervals + 1);
    p.rho_MAP = gridPoint(p.m, p.lower, p.range);
    const MyMCMC::PosteriorSummary figures = MyMCMC::summariseSorted(s, n);
    p.Q1 = figures.Q1;
    p.Med = figures.Med;
    p.Q3 = figures.Q3;
    p.mean = figures.mean;
    p.L95 = figures.L95;
    p.U95 = figures.U95;
    return p;
}

DensityFault densityFault(const DensityPass& p)
{
    bool anyPositive = false;
    for (double v : p.d) {
        if (!std::isfinite(v))
            return DensityFault::notFinite;
        anyPositive = anyPositive || v > 0.0;
    }
    return anyPositive ? DensityFault::none : DensityFault::allZero;
}

}  // namespace engine
