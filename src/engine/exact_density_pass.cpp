#include "engine/exact_density_pass.h"

namespace distri {

DensityPass exactDensityPass(const engine::ExactPosterior& posterior)
{
    DensityPass p;
    p.lower = gridLower(posterior.quantile(kExactGridTail));
    p.upper = gridUpper(posterior.quantile(1.0 - kExactGridTail));
    p.range = p.upper - p.lower;
    p.d.resize(kGridIntervals + 1);
    for (std::int32_t i = 0; i <= kGridIntervals; ++i)
        p.d[static_cast<std::size_t>(i)] = posterior.density(gridPoint(i, p.lower, p.range));
    p.m = mapIndex(p.d.data(), kGridIntervals + 1);
    // The mode itself, as the matrix's map column has it; the curve's peak
    // is the grid point nearest to it.
    p.rho_MAP = posterior.mode;
    p.Q1 = posterior.q25;
    p.Med = posterior.q50;
    p.Q3 = posterior.q75;
    p.mean = posterior.mean;
    p.L95 = posterior.q025;
    p.U95 = posterior.q975;
    return p;
}

}  // namespace distri
