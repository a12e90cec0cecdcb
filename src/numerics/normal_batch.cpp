#include "numerics/normal_batch.h"

#include <algorithm>
#include <cmath>

#include "numerics/distribution_count.h"
#include "numerics/elementary.h"
#include "numerics/exp_log.h"
#include "numerics/normal.h"
#include "numerics/normal_series.h"
#include "numerics/normal_series_kernel.h"

namespace cmmn {

namespace {

// Two doubles, the width of the baseline x86-64 vector unit (SSE2). A pair of
// series advances with one packed division per step, and the pairs of a chunk
// are independent, so the processor overlaps their divisions. On node-like
// batches of 18 values this took about 35 ns per value against about 100 ns
// for single calls; eight or eighteen interleaved scalar series took about
// 50 ns, and four-double vectors, which the compiler splits for this target,
// were no faster than single calls. std::experimental::simd has the same two
// native lanes here; the vector extension is used for its plain operators.
// Packed IEEE division, multiplication, addition and subtraction round each
// lane exactly as the scalar instructions do.
// (normal_series.h; the wider lanes of normal_series_wide.cpp came later,
// the loop of both is normal_series_kernel.h.)
using detail::kChunk;
using detail::kPairs;
using detail::Pair;
using detail::PairMask;

// The series sums two lanes at a time (normal_series_kernel.h).
void seriesSums(const Pair* z, const PairMask* inSeries, Pair* S, std::int32_t pairs)
{
    detail::seriesSumsOf<Pair, kPairs>(z, inSeries, S, pairs);
}

// normal_0_to_z of up to kChunk values, the series summed by `sums`.
void chunk_0_to_z(const double* z, double* r, std::int32_t m, detail::SeriesSums sums)
{
    Pair lanes[kPairs];
    PairMask inSeries[kPairs];
    bool anySeries = false;
    const std::int32_t pairs = (m + 1) / 2;
    for (std::int32_t p = 0; p < pairs; ++p) {
        for (std::int32_t j = 0; j < 2; ++j) {
            const std::int32_t l = 2 * p + j;
            const double w = l < m ? std::fabs(z[l]) : 1.0;
            const bool series = l < m && w > 0.0 && !(w > 6.8);
            lanes[p][j] = series ? w : 1.0;
            inSeries[p][j] = series ? -1 : 0;
            anySeries = anySeries || series;
            if (l < m && !series) {
                r[l] = normal_0_to_z(w);  // tail, zero or NaN: no series
            }
        }
    }
    if (!anySeries) {
        return;
    }
    Pair S[kPairs];
    sums(lanes, inSeries, S, pairs);
    // The exponentials of the series lanes side by side: the batch gives the
    // bits of the single call in every lane.
    double e[kChunk];
    std::int32_t lane[kChunk];
    std::int32_t count = 0;
    for (std::int32_t l = 0; l < m; ++l) {
        if (inSeries[l / 2][l % 2]) {
            const double w = lanes[l / 2][l % 2];
            const double u = w * 0.25 * w;
            e[count] = u * -0.5;
            lane[count++] = l;
        }
    }
    myExpBatch(e, e, count);
    for (std::int32_t c = 0; c < count; ++c) {
        const std::int32_t l = lane[c];
        const double w = lanes[l / 2][l % 2];
        r[l] = e[c] * w * S[l / 2][l % 2] / kSqrtTwoPi;
    }
}

// Cum_NormalKC_batch with the series summed by `sums`.
void Cum_NormalKC_batch_with(const double* z, double* p, std::int32_t n, detail::SeriesSums sums)
{
    countDistributionValues(n);
    for (std::int32_t i = 0; i < n; i += kChunk) {
        const std::int32_t m = std::min(kChunk, n - i);
        double r[kChunk];
        chunk_0_to_z(z + i, r, m, sums);
        for (std::int32_t l = 0; l < m; ++l) {
            const double zl = z[i + l];
            double v;
            if (zl < 0.0 || std::isnan(zl)) {
                v = 0.5 - r[l];
                v = v < 0.0 ? 0.0 : v;
            } else if (zl == 0.0) {
                v = 0.5;
            } else {
                v = r[l] + 0.5;
                v = v > 1.0 ? 1.0 : v;
            }
            p[i + l] = v;
        }
    }
}

}  // namespace

void normal_0_to_z_batch(const double* z, double* r, std::int32_t n)
{
    for (std::int32_t i = 0; i < n; i += kChunk) {
        chunk_0_to_z(z + i, r + i, std::min(kChunk, n - i), seriesSums);
    }
}

void Cum_NormalKC_batch(const double* z, double* p, std::int32_t n)
{
    Cum_NormalKC_batch_with(z, p, n, seriesSums);
}

void Cum_NormalKC_wide(const double* z, double* p, std::int32_t n)
{
    const detail::SeriesSums wide = detail::wideSeriesSums();
    Cum_NormalKC_batch_with(z, p, n, wide != nullptr ? wide : seriesSums);
}

}  // namespace cmmn
