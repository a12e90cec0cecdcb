/*
 * Draws by inversion: each chain builds its own generator, jumps it to its own stretch of the
 * stream, and passes each uniform it yields through posterior.quantile.
 */
#include "engine/exact_draws.h"

#include "random/rnp2to191.h"
#include "sampler/main_stage.h"

namespace engine {

std::vector<std::vector<double>> exactDraws(const ExactPosterior& posterior, std::optional<std::uint32_t> seed)
{
    std::vector<std::vector<double>> chains;
    for (std::int32_t c = 0; c < MyMCMC::kMainChains; ++c) {
        // As MyMCMC::MCMCPolyChoric positions main chain c's generator.
        rnp2to191::RNP2to191 stream = seed ? rnp2to191::RNP2to191(*seed) : rnp2to191::RNP2to191();
        // The generator starts afresh for each chain, so the jumps add up from the beginning:
        // chain 0 jumps once, chain 3 four times.
        for (std::int32_t j = 0; j < c + 1; ++j)
            stream.Jump2toj(100);
        std::vector<double> draws;
        draws.reserve(static_cast<std::size_t>(MyMCMC::kMainIterations));
        // uni() lies strictly inside (0, 1): every quantile is finite.
        for (std::int32_t i = 0; i < MyMCMC::kMainIterations; ++i)
            draws.push_back(posterior.quantile(stream.uni()));
        chains.push_back(std::move(draws));
    }
    return chains;
}

}  // namespace engine
