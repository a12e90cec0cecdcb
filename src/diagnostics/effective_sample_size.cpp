#include "diagnostics/effective_sample_size.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "numerics/exp_log.h"

namespace diagnostics {

namespace {

// The autocovariances of each column averaged over the columns, lag by lag
// as the sequence asks for them. posterior takes them from an FFT of the
// whole column; the direct sums here are the same quantity (more accurately
// rounded), and the sequence usually ends after a few dozen lags, so only
// those are computed. Each column's lags are scaled as posterior scales them:
// divided by the lag-0 sum and multiplied by its variance times (n - 1) / n.
class MeanAutocovariance {
public:
    explicit MeanAutocovariance(const Columns& x) : n_(x.front().size())
    {
        for (const auto& column : x) {
            const double var = varianceOf(column);
            Centred c;
            if (var != 0.0) {
                const double mean = meanOf(column);
                c.values.reserve(n_);
                for (const double v : column)
                    c.values.push_back(v - mean);
                c.scale = var * static_cast<double>(n_ - 1) / static_cast<double>(n_) / lagSum(c.values, 0);
            }
            columns_.push_back(std::move(c));
        }
    }

    double at(std::size_t lag)
    {
        while (cache_.size() <= lag)
            cache_.push_back(average(cache_.size()));
        return cache_[lag];
    }

private:
    struct Centred {
        std::vector<double> values;  // empty for a column of one value: all its lags are 0
        double scale = 0.0;
    };

    static double lagSum(const std::vector<double>& y, std::size_t lag)
    {
        double s = 0.0;
        for (std::size_t i = 0; i + lag < y.size(); ++i)
            s += y[i] * y[i + lag];
        return s;
    }

    double average(std::size_t lag) const
    {
        double sum = 0.0;
        for (const Centred& c : columns_)
            sum += c.values.empty() ? 0.0 : lagSum(c.values, lag) * c.scale;
        return sum / static_cast<double>(columns_.size());
    }

    std::size_t n_;
    std::vector<Centred> columns_;
    std::vector<double> cache_;
};

}  // namespace

std::optional<double> effectiveSampleSize(const Columns& x)
{
    const std::size_t chains = x.size();
    const std::size_t n = x.front().size();
    if (n < 3 || figureUndefined(x))
        return std::nullopt;

    MeanAutocovariance acov(x);
    const double nd = static_cast<double>(n);
    const double meanVar = acov.at(0) * nd / (nd - 1.0);
    double varPlus = meanVar * (nd - 1.0) / nd;
    if (chains > 1) {
        std::vector<double> means;
        for (const auto& column : x)
            means.push_back(meanOf(column));
        varPlus += varianceOf(means);
    }

    // rho[j] is the autocorrelation at lag j - 1, as posterior's 1-based
    // rho_hat_t; rho[0] is unused.
    std::vector<double> rho(n + 1, 0.0);
    std::size_t t = 0;
    double rhoEven = 1.0;
    rho[t + 1] = rhoEven;
    double rhoOdd = 1.0 - (meanVar - acov.at(t + 1)) / varPlus;
    rho[t + 2] = rhoOdd;
    // Geyer's initial positive sequence: sums of adjacent pairs while positive.
    while (t + 5 < n && !std::isnan(rhoEven + rhoOdd) && rhoEven + rhoOdd > 0.0) {
        t += 2;
        rhoEven = 1.0 - (meanVar - acov.at(t)) / varPlus;
        rhoOdd = 1.0 - (meanVar - acov.at(t + 1)) / varPlus;
        if (rhoEven + rhoOdd >= 0.0) {
            rho[t + 1] = rhoEven;
            rho[t + 2] = rhoOdd;
        }
    }
    const std::size_t maxT = t;
    if (rhoEven > 0.0)
        rho[maxT + 1] = rhoEven;
    // ... made monotone: no pair sum above the one before it.
    t = 0;
    while (t + 4 <= maxT) {
        t += 2;
        if (rho[t + 1] + rho[t + 2] > rho[t - 1] + rho[t]) {
            rho[t + 1] = (rho[t - 1] + rho[t]) / 2.0;
            rho[t + 2] = rho[t + 1];
        }
    }

    const double draws = static_cast<double>(chains * n);
    // posterior sums rho_hat_t[1:max_t]; with max_t = 0 that R range is the
    // first element alone.
    double sum = 0.0;
    for (std::size_t j = 1; j <= std::max<std::size_t>(maxT, 1); ++j)
        sum += rho[j];
    double tau = -1.0 + 2.0 * sum + rho[maxT + 1];
    // posterior caps the estimate so that antithetic chains cannot claim an
    // effective size beyond draws * log10(draws). log10 through the engine's
    // own logarithm, so that the cap is the same on every platform.
    const double tauBound = 1.0 / (cmmn::myLog(draws) / cmmn::myLog(10.0));
    if (tau < tauBound)
        tau = tauBound;
    return draws / tau;
}

}  // namespace diagnostics
