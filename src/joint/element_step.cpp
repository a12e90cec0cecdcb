#include "joint/element_step.h"

#include "numerics/exp_log.h"

namespace joint {

std::optional<ElementStep> elementStep(const std::vector<double>& q, const std::vector<double>& a, std::int64_t n,
                                       std::int32_t p, std::int32_t i, std::int32_t j, double delta)
{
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
    // The diagonal of Q' and the change of log prod (R^-1)_kk.
    double logDiagonal = 0.0;
    for (std::int32_t k = 0; k < p; ++k) {
        const double wi = q[k * p + i];
        const double wj = q[k * p + j];
        const double next = q[k * p + k] - (step.g11 * wi * wi + 2.0 * step.g12 * wi * wj + step.g22 * wj * wj);
        if (!(next > 0.0))
            return std::nullopt;
        logDiagonal += cmmn::myLog(next) - cmmn::myLog(q[k * p + k]);
    }
    // W'AW, for tr(A Q') - tr(A Q) = -tr(G W'AW).
    double s11 = 0.0;
    double s12 = 0.0;
    double s22 = 0.0;
    for (std::int32_t k = 0; k < p; ++k) {
        double ai = 0.0;
        double aj = 0.0;
        for (std::int32_t l = 0; l < p; ++l) {
            ai += a[k * p + l] * q[l * p + i];
            aj += a[k * p + l] * q[l * p + j];
        }
        s11 += q[k * p + i] * ai;
        s12 += q[k * p + i] * aj;
        s22 += q[k * p + j] * aj;
    }
    const double traceChange = -(step.g11 * s11 + 2.0 * step.g12 * s12 + step.g22 * s22);
    const double pp1 = static_cast<double>(p) + 1.0;
    step.logDifference = -(pp1 + static_cast<double>(n) / 2.0) * cmmn::myLog(m) - pp1 / 2.0 * logDiagonal
                         - traceChange / 2.0;
    return step;
}

void applyElementStep(std::vector<double>& q, std::int32_t p, std::int32_t i, std::int32_t j, const ElementStep& step)
{
    std::vector<double> wi(p);
    std::vector<double> wj(p);
    for (std::int32_t k = 0; k < p; ++k) {
        wi[k] = q[k * p + i];
        wj[k] = q[k * p + j];
    }
    for (std::int32_t k = 0; k < p; ++k)
        for (std::int32_t l = 0; l < p; ++l)
            q[k * p + l] -= step.g11 * wi[k] * wi[l] + step.g12 * (wi[k] * wj[l] + wj[k] * wi[l])
                            + step.g22 * wj[k] * wj[l];
}

}  // namespace joint
