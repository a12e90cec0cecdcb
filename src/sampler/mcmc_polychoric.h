// One random-walk Metropolis chain for the polychoric correlation rho: flat
// prior on (-1, 1), multinomial likelihood of the Kx x Ky table with cell
// probabilities of the standard bivariate normal at fixed thresholds.
//
// A chain copies everything it reads and owns its generator, so several
// chains run at once on different threads without sharing anything.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "numerics/evaluation.h"
#include "numerics/kept_densities.h"
#include "random/rnp2to191.h"
#include "sampler/chain_data.h"
#include "sampler/chain_progress.h"

namespace MyMCMC {

// Thrown out of do_mcmc when the chain's stop token asks it to end; the
// states after the last finished iteration are not valid. A stop is no
// failure: this is no std::exception and carries no text, and the stages that
// catch it end as stopped (platform/failure.h, "Cancellation").
struct ChainStopped {};

class MCMCPolyChoric {
public:
    std::string hstr;                       // caption; the progress windows take theirs from the front end
    rnp2to191::RNP2to191* rn = nullptr;     // owned
    std::int32_t Kx = 0;
    std::int32_t Ky = 0;
    double* Cx = nullptr;                   // owned, Kx - 1 thresholds
    double* Cy = nullptr;                   // owned, Ky - 1 thresholds
    std::int32_t* X = nullptr;              // owned, N codes 1..Kx (null after InitFromTable)
    std::int32_t* Y = nullptr;              // owned, N codes 1..Ky (null after InitFromTable)
    double* rho = nullptr;                  // owned, NSimu + 1 states; rho[0] is the start
    std::int32_t** Nkh = nullptr;           // owned, Kx rows of Ky counts
    std::int32_t N = 0;
    std::int32_t NSimu = 0;
    double sgm_rho = 0.0;                   // proposal standard deviation
    std::int32_t cnt_rho = 0;               // accepted proposals
    // Quadrature pieces accepted at the integrator's depth limit without
    // meeting its accuracy, over every likelihood this chain evaluated: a
    // figure of the diagnostics, counted where the tables are made.
    mutable std::int64_t depth_limit_hits = 0;

    // Read by Init and InitFromTable: the seed of the user's own from which
    // the generator starts, or none for the generator's fixed seed.
    std::optional<std::uint32_t> seed = std::nullopt;
    // Where progress goes; not owned. Without one the chain runs silently.
    ChainProgress* progress = nullptr;
    // Evaluate the current state's log-likelihood afresh in every iteration
    // instead of keeping the value computed when that state was proposed.
    // Both give the same chain to the last bit; the switch exists to show it.
    bool recompute_current = false;
    // How each likelihood evaluation computes its cell table; every mode
    // gives the same chain to the last bit.
    cmmn::CellEvaluation cells = cmmn::CellEvaluation::SharedParallel;
    // A stop request ends do_mcmc with ChainStopped, checked at every
    // iteration and inside every cell table, so a large table does not
    // delay it by a whole likelihood evaluation.
    std::stop_token stop;
    // The densities at the nodes of this chain's tables, which the
    // thresholds alone decide: every table after the first takes them from
    // here (shared cells only).
    std::unique_ptr<cmmn::KeptDensities> keptDensities = std::make_unique<cmmn::KeptDensities>();

    MCMCPolyChoric() = default;
    ~MCMCPolyChoric();
    MCMCPolyChoric(const MCMCPolyChoric&) = delete;
    MCMCPolyChoric& operator=(const MCMCPolyChoric&) = delete;

    // Copies the data and positions the generator vnjump x 2^100 steps after
    // its seed (`seed`, if set). Codes must lie in 1..vKx and 1..vKy; not
    // checked here.
    void Init(const std::string& vhstr, std::int32_t vnjump, std::int32_t vNSimu,
              std::int32_t vKx, std::int32_t vKy, std::int32_t vN,
              const std::int32_t* vX, const std::int32_t* vY, double init_rho,
              const double* vCx, const double* vCy, double vsgm_rho);

    // The same from the counts of the table instead of the cases (Kx x Ky,
    // row by row: vNkh[k * Ky + h] cases of codes k + 1 and h + 1; null: all
    // zero), for data whose cases are not kept. The likelihood reads only the
    // counts, so both give the same chain; X and Y stay empty.
    void InitFromTable(const std::string& vhstr, std::int32_t vnjump, std::int32_t vNSimu,
                       std::int32_t vKx, std::int32_t vKy, std::int32_t vN,
                       const std::int32_t* vNkh, double init_rho,
                       const double* vCx, const double* vCy, double vsgm_rho);
    // Init or InitFromTable, from the table where the stage's data have one.
    void InitFrom(const ChainData& data, std::int32_t vnjump, std::int32_t vNSimu, double init_rho,
                  double vsgm_rho);

    // Log-likelihood of vrho without the multinomial constant.
    double LProbAll(double vrho) const;

    // Runs all NSimu iterations on the calling thread (ChainStopped on a stop request).
    void do_mcmc();

    // Frees what the chain owns and resets the pointers, so a second call is harmless.
    void ClearMe();
};

}  // namespace MyMCMC
