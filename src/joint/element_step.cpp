#include "joint/element_step.h"

#include "numerics/exp_log.h"

namespace joint {

namespace {

// The product of the diagonal's ratios is logged whenever it leaves this
// range, so that it never overflows nor loses digits to underflow, and a
// step takes a logarithm or two instead of one per item.
constexpr double kRatioProductBound = 1e100;

}  // namespace

InverseState inverseState(std::vector<double> q, const std::vector<double>& a, std::int32_t p)
{
    InverseState state{std::move(q), std::vector<double>(static_cast<std::size_t>(p) * p, 0.0)};
    for (std::int32_t k = 0; k < p; ++k)
        for (std::int32_t l = 0; l < p; ++l) {
            double s = 0.0;
            for (std::int32_t m = 0; m < p; ++m)
                s += a[k * p + m] * state.q[m * p + l];
            state.aq[k * p + l] = s;
        }
    return state;
}

std::optional<ElementStep> elementStep(const InverseState& state, std::int64_t n, std::int32_t p, std::int32_t i,
                                       std::int32_t j, double delta)
{
    const std::vector<double>& q = state.q;
    const std::vector<double>& aq = state.aq;
    const double qii = q[i * p + i];
    const double qjj = q[j * p + j];
    const double qij = q[i * p + j];
    const double b = 1.0 + delta * qij;
    const double m = b * b - delta * delta * qii * qjj;
    if (!(m > 0.0))
        return std::nullopt;
    ElementStep step;
    step.g11 = -(delta * delta * qjj) / m;
    step.g12 = delta * b / m;
    step.g22 = -(delta * delta * qii) / m;
    // The diagonal of Q' and the change of log prod (R^-1)_kk; alongside,
    // W'AW = (q_i, q_j)' (AQ_i, AQ_j).
    double logDiagonal = 0.0;
    double ratios = 1.0;
    double s11 = 0.0;
    double s12 = 0.0;
    double s22 = 0.0;
    for (std::int32_t k = 0; k < p; ++k) {
        const double wi = q[k * p + i];
        const double wj = q[k * p + j];
        const double next = q[k * p + k] - (step.g11 * wi * wi + 2.0 * step.g12 * wi * wj + step.g22 * wj * wj);
        if (!(next > 0.0))
            return std::nullopt;
        ratios *= next / q[k * p + k];
        if (!(ratios < kRatioProductBound && ratios > 1.0 / kRatioProductBound)) {
            logDiagonal += cmmn::myLog(ratios);
            ratios = 1.0;
        }
        s11 += wi * aq[k * p + i];
        s12 += wi * aq[k * p + j];
        s22 += wj * aq[k * p + j];
    }
    logDiagonal += cmmn::myLog(ratios);
    const double traceChange = -(step.g11 * s11 + 2.0 * step.g12 * s12 + step.g22 * s22);
    const double pp1 = static_cast<double>(p) + 1.0;
    step.logDifference = -(pp1 + static_cast<double>(n) / 2.0) * cmmn::myLog(m) - pp1 / 2.0 * logDiagonal
                         - traceChange / 2.0;
    return step;
}

void applyElementStep(InverseState& state, std::int32_t p, std::int32_t i, std::int32_t j, const ElementStep& step)
{
    // Q' = Q - W G W' and, as A W = (AQ_i, AQ_j), AQ' = AQ - (AQ_i, AQ_j) G W'.
    std::vector<double> wi(p);
    std::vector<double> wj(p);
    std::vector<double> ui(p);
    std::vector<double> uj(p);
    for (std::int32_t k = 0; k < p; ++k) {
        wi[k] = state.q[k * p + i];
        wj[k] = state.q[k * p + j];
        ui[k] = state.aq[k * p + i];
        uj[k] = state.aq[k * p + j];
    }
    // G W', row by row: the two rows (g11 wi + g12 wj, g12 wi + g22 wj).
    std::vector<double> gi(p);
    std::vector<double> gj(p);
    for (std::int32_t l = 0; l < p; ++l) {
        gi[l] = step.g11 * wi[l] + step.g12 * wj[l];
        gj[l] = step.g12 * wi[l] + step.g22 * wj[l];
    }
    // Q' is written so that it stays exactly symmetric.
    for (std::int32_t k = 0; k < p; ++k)
        for (std::int32_t l = 0; l <= k; ++l) {
            const double v = state.q[k * p + l] - (step.g11 * wi[k] * wi[l] + step.g12 * (wi[k] * wj[l] + wj[k] * wi[l])
                                                   + step.g22 * wj[k] * wj[l]);
            state.q[k * p + l] = v;
            state.q[l * p + k] = v;
        }
    for (std::int32_t k = 0; k < p; ++k)
        for (std::int32_t l = 0; l < p; ++l)
            state.aq[k * p + l] -= ui[k] * gi[l] + uj[k] * gj[l];
}

}  // namespace joint
