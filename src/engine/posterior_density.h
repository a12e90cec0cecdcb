// The numbers of one drawing pass of the graph window: a Gaussian kernel
// density of the sorted posterior draws on a grid of 2001 points, its MAP
// point, and the mean, quartiles and 95% interval read from the draws.
//
// Plain C++ so that the numbers can be checked without a window. Every value
// follows one fixed order of floating-point operations; the fast grid
// evaluation gives results bit-identical to the term-by-term one.
#pragma once

#include <cstdint>
#include <vector>

#include "numerics/elementary.h"
#include "sampler/posterior_summary.h"

namespace engine {

inline constexpr std::int32_t kGridIntervals = 2000;  // 2001 grid points, both ends

using cmmn::sqr;
// Floor through a signed 32-bit integer part (|v| < 2^31).
double cut_f(double v);
// Unnormalised Gaussian kernel: exp(sqr((x - c) / w) * -0.5).
double kernel(double x, double c, double w);
// Kernel density at x: the terms summed over samples in index order from 0.0,
// divided by (sqrt(2 pi) * w) * n_data. Needs n_data >= 1 and w > 0.
double k_ave(double x, const double* samples, double w, std::int32_t n_data);
// The same value from ascending samples, adding only the terms that can be
// non-zero (see the .cpp for why the skipped ones are exactly 0.0).
double k_ave_sorted(double x, const double* samples, double w, std::int32_t n_data);

// Grid ends: the smallest draw rounded down to a tenth (not below -1), and the
// largest draw rounded down to a tenth plus one tenth (not above 1).
double gridLower(double smallest);
double gridUpper(double largest);
// Grid point i of 0..kGridIntervals: (i * range) / kGridIntervals + lower.
double gridPoint(std::int32_t i, double lower, double range);

// Index of the first strict maximum of d[0..count-1]: a later value replaces
// the best only when best < value, so ties keep the lower index and a value
// that is not a number never wins.
std::int32_t mapIndex(const double* d, std::int32_t count);

// The quantile indexes and the mean are the pooled summary's own.
using MyMCMC::drawIndex;
using MyMCMC::drawMean;

enum class GridEvaluation {
    AsWritten,  // every term of every grid point, one thread
    Fast,       // negligible tails skipped, grid points shared among threads
};

// d[i] = k_ave(gridPoint(i), s, kw, n) for i = 0..kGridIntervals.
void densityGrid(const double* s, std::int32_t n, double kw, double lower, double range,
                 double* d, GridEvaluation how);

struct DensityPass {
    double kw = 0.0;
    double lower = 0.0;
    double upper = 0.0;
    double range = 0.0;
    std::vector<double> d;  // kGridIntervals + 1 densities
    std::int32_t m = 0;     // MAP index
    double rho_MAP = 0.0;
    double Q1 = 0.0;
    double Med = 0.0;
    double Q3 = 0.0;
    double mean = 0.0;
    double L95 = 0.0;
    double U95 = 0.0;

    // Normalised position across the frame: lower maps to 0, upper to 1.
    double position(double v) const { return (v - lower) / range; }
    double gridPosition(std::int32_t i) const { return i / static_cast<double>(kGridIntervals); }
    double mapPosition() const { return m / static_cast<double>(kGridIntervals); }
    // Plot height of grid point i: the highest one reaches 0.9.
    double height(std::int32_t i) const { return d[i] * 0.9 / d[m]; }
};

// Why a pass has no curve to draw: every density on the grid is zero (the
// bandwidth is far below the grid's spacing, or so large that the
// normalisation overflows), or some density is not finite (a subnormal
// bandwidth divides by almost nothing). A curve needs neither.
enum class DensityFault { none, allZero, notFinite };
DensityFault densityFault(const DensityPass& p);  // worded by texts::densityFaultReason

// Bandwidths that draw a curve whatever the posterior. The grid is at least
// one tenth wide and at most two (gridLower, gridUpper), so its spacing is at
// most 0.001: a bandwidth of 0.00005 puts every draw within ten bandwidths of
// a grid point, whose kernel is then far from underflowing, and one of 2 keeps
// the normalisation far from overflowing. These are the ends of the widest
// range the graph window suggests (the finest spacing and the widest width),
// so the command line can refuse other bandwidths before the run.
inline constexpr double kMinAnyPosteriorBandwidth = 0.00005;
inline constexpr double kMaxAnyPosteriorBandwidth = 2.0;

// All numbers of one pass over n >= 1 ascending draws with bandwidth kw > 0.
DensityPass computeDensityPass(const double* s, std::int32_t n, double kw,
                               GridEvaluation how = GridEvaluation::Fast);

}  // namespace engine
