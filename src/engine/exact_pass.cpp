/*
 * Samples the exact density over a frame set by the caller's extreme draws and adds the exact
 * summary figures.
 */
#include "engine/exact_pass.h"

#include "engine/exact_run.h"

namespace engine {

engine::DensityPass exactDensityPass(const ExactPosterior& posterior, double smallest, double largest)
{
    engine::DensityPass p;
    p.lower = engine::gridLower(smallest);
    p.upper = engine::gridUpper(largest);
    // Needed before the loop, as gridPoint places each point by it.
    p.range = p.upper - p.lower;
    for (std::int32_t i = 0; i <= engine::kGridIntervals; ++i)
        p.d.push_back(posterior.density(engine::gridPoint(i, p.lower, p.range)));
    // Runs on the finished curve; both ends count, hence one point more than intervals.
    p.m = engine::mapIndex(p.d.data(), engine::kGridIntervals + 1);
    // The label gives the mode itself, drawn at its nearest grid point.
    p.rho_MAP = posterior.mode;
    const MyMCMC::PosteriorSummary s = exactSummary(posterior);
    p.Q1 = s.Q1;
    p.Med = s.Med;
    p.Q3 = s.Q3;
    p.mean = s.mean;
    p.L95 = s.L95;
    p.U95 = s.U95;
    return p;
}

}  // namespace engine
