// Everything one run of one pair found, as plain numbers: the figures that
// the summary JSON holds, the diagnostics with their warnings, and the draws
// when they were asked for. Filled by engine::runPair (engine/pair_run.h);
// writers and the R and Python packages read nothing else of the run.
//
// By the exact method (engine/exact_posterior.h) there are no tuning cycles
// and no drawing passes; `posterior` and the diagnostics' sd, HPD interval
// and model check are the exact figures, its MAP is `exactMode`, R-hat, ESS
// and Monte Carlo errors are absent, and the chains are the exact draws
// (engine/exact_draws.h), with no acceptance count, when draws were asked for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/diagnostics.h"
#include "engine/analysis.h"
#include "engine/estimation_refusal.h"
#include "engine/method.h"

namespace engine {

enum class PairEnd {
    completed,  // every part below is filled
    refused,    // the data cannot be used; `refusal` says why when their numbers were refused
    failed,     // the estimation broke off; `failure` says where and why
    cancelled,  // stopped on request; only `data` is filled
};

struct PairDataFacts {
    std::int32_t N = 0;
    std::int32_t Kx = 0;
    std::int32_t Ky = 0;
    std::string firstName;
    std::string secondName;
    double pearsonR = 0.0;
    std::vector<double> cumx;  // Kx - 1 cumulative proportions (empty when refused before them)
    std::vector<double> cumy;
    std::vector<double> Cx;    // Kx - 1 thresholds (empty when refused)
    std::vector<double> Cy;
};

struct TuningCycleFacts {
    std::int32_t cycle = 0;   // from 1
    double start = 0.0;       // the chain's starting value
    double proposalSd = 0.0;  // the proposal standard deviation it ran with
    std::int32_t accepted = 0;
    std::int32_t iterations = 0;
};

struct MainChainFacts {
    std::int32_t iterations = 0;  // states after the start
    std::int32_t accepted = 0;    // 0 for exact draws, which propose nothing
    std::vector<double> states;   // those states in order, when the draws were asked for
};

struct PosteriorFigures {
    std::int32_t draws = 0;  // the chains' pooled draws; the exact draws made (0 unless asked for)
    double mean = 0.0;
    double Q1 = 0.0;
    double Med = 0.0;
    double Q3 = 0.0;
    double lower95 = 0.0;
    double upper95 = 0.0;
};

struct PassFigures {
    double kw = 0.0;
    double rhoMap = 0.0;
    std::vector<double> grid;     // the density's grid points, ascending
    std::vector<double> density;  // the kernel density at each of them
};

struct PairRecord {
    PairEnd end = PairEnd::cancelled;
    Method method = Method::mcmc;
    std::optional<EstimationProblem> refusal;  // when refused by the data's numbers
    std::optional<Failure> failure;  // when failed
    PairDataFacts data;
    std::vector<TuningCycleFacts> tuning;
    double mainStart = 0.0;
    double mainProposalSd = 0.0;
    std::vector<MainChainFacts> chains;  // the main chains, by number
    PosteriorFigures posterior;
    std::vector<PassFigures> passes;     // one per drawable bandwidth, in the order asked
    std::vector<double> undrawable;      // the bandwidths that draw no curve, in order
    std::optional<diagnostics::Diagnostics> diagnostics;
    std::optional<std::uint32_t> seed;   // the user's own seed of the chains, if one was given
    std::optional<double> exactMode;     // the exact method's MAP (completed runs only)
};

}  // namespace engine
