/*
 * Rebuilds one pair's exact posterior from its codes and turns its density into a curve for
 * plotting. The codes become a data set, the data set a posterior, and a failure at either step
 * ends in nothing.
 */
#include "bindings/exact_curve.h"

#include <algorithm>
#include <variant>

#include "engine/exact_pass.h"
#include "engine/exact_run.h"

namespace bindings {

std::optional<engine::PassFigures> exactCurve(engine::PairCodes codes, const engine::PairRecord& record)
{
    auto set = engine::pairDataSet(std::move(codes));
    const auto* data = std::get_if<engine::DataSet>(&set);
    if (!data)
        return std::nullopt;
    auto run = engine::runExactPosterior(*data);
    const auto* post = std::get_if<engine::ExactPosterior>(&run);
    if (!post)
        return std::nullopt;
    double smallest = post->quantile(0.0005);
    double largest = post->quantile(0.9995);
    // The bounds start crossed so that the first draw replaces both: draws 0.2 and 0.5 give 0.2 to
    // 0.5.
    if (!record.chains.empty()) {
        smallest = 1.0;
        largest = -1.0;
        for (const engine::MainChainFacts& chain : record.chains)
            for (double v : chain.states) {
                smallest = std::min(smallest, v);
                largest = std::max(largest, v);
            }
    }
    const engine::DensityPass pass = engine::exactDensityPass(*post, smallest, largest);
    engine::PassFigures out;
    out.kw = 0.0;
    out.rhoMap = pass.rho_MAP;
    // Both ends count, which makes kGridIntervals + 1 points.
    for (std::int32_t i = 0; i <= engine::kGridIntervals; ++i)
        out.grid.push_back(engine::gridPoint(i, pass.lower, pass.range));
    out.density = pass.d;
    return out;
}

}  // namespace bindings
