// Everything one command-line analysis found, as plain numbers: what the
// report says in text, for the summary and draws files. Filled from the
// analysis by cli/estimation.h; the writers see nothing else of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "diagnostics/diagnostics.h"
#include "engine/method.h"

namespace cli {

struct DataFacts {
    std::int32_t N = 0;
    std::int32_t Kx = 0;
    std::int32_t Ky = 0;
    std::string firstName;
    std::string secondName;
    double pearsonR = 0.0;
    std::vector<double> cumx;  // Kx - 1 cumulative proportions
    std::vector<double> cumy;
    std::vector<double> Cx;    // Kx - 1 thresholds
    std::vector<double> Cy;
};

struct TuningCycle {
    std::int32_t cycle = 0;       // from 1
    double start = 0.0;           // the chain's starting value
    double proposalSd = 0.0;      // the proposal standard deviation it ran with
    std::int32_t accepted = 0;
    std::int32_t iterations = 0;
};

struct ChainRecord {
    std::vector<double> states;  // the draws in iteration order, the start left out
    std::int32_t accepted = 0;   // 0 for the exact method's draws
};

struct PosteriorFacts {
    std::int32_t draws = 0;
    double mean = 0.0;
    double Q1 = 0.0;
    double Med = 0.0;
    double Q3 = 0.0;
    double lower95 = 0.0;
    double upper95 = 0.0;
};

struct PassFacts {
    double kw = 0.0;
    double rhoMap = 0.0;
};

struct AnalysisRecord {
    std::string programVersion;
    std::string inputPath;  // absolute, as the report's first line names it
    std::optional<std::uint32_t> seed = std::nullopt;  // the user's own, if given
    // With exact there are no tuning cycles and no passes; the chains are
    // the exact draws, and exactMap is the MAP.
    engine::Method method = engine::Method::mcmc;
    std::optional<double> exactMap;
    DataFacts data;
    std::vector<TuningCycle> tuning;
    double mainStart = 0.0;
    double mainProposalSd = 0.0;
    std::vector<ChainRecord> chains;  // the main chains, by number
    PosteriorFacts posterior;
    std::vector<PassFacts> passes;    // the opening pass first
    // The convergence figures, the model check and the warnings of the
    // main chains and the table, once the run has them.
    std::optional<engine::diagnostics::Diagnostics> diagnostics;
};

}  // namespace cli
