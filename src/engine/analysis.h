// One analysis of one pair of ordinal variables, as a plain object: from the
// data set (made by the data stage, engine/data_stage.h) through the tuning
// chains, the four main chains, the pooled sorted draws and the summary
// values, to the density pass of any bandwidth. It owns all of its state and
// touches nothing process-wide, so any number of analyses can run at once on
// any threads, each giving the bits it gives alone.
//
//     engine::Analysis analysis(std::move(dataSet), settings);
//     engine::RunEnd end = analysis.run(&progress);   // blocks; on any thread
//     // from another thread, at any time: analysis.requestStop();
//     if (const engine::Results* r = analysis.results()) {
//         r->summary.mean, r->pooled, r->chains[c].states, r->tuning.history ...
//         engine::DensityPass pass = analysis.densityPass(0.005);
//     } else if (end == engine::RunEnd::failed) {
//         texts::failureLine(*analysis.failure(), symbols);   // texts/estimation_text.h
//     }
//
// A stop request is honoured within one cell of the cell table being
// computed; the run then ends as cancelled and offers no results.
#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <variant>
#include <vector>

#include "engine/data_consistency.h"
#include "engine/data_set.h"
#include "engine/posterior_density.h"
#include "engine/progress.h"
#include "engine/settings.h"
#include "sampler/adaptive_stage.h"
#include "sampler/chain_fault.h"
#include "sampler/posterior_summary.h"

namespace engine {

enum class RunEnd {
    notRun,     // run() has not returned yet
    completed,  // results() holds everything
    cancelled,  // stopped on request; no results
    failed,     // failure() says why; no results
};

// Where the run failed and why, as values; the sentence the user reads is
// made from it by texts::failureLine (texts/estimation_text.h).
struct Failure {
    enum class Where {
        data,       // data the chains cannot take (cause: a DataFault)
        tuning,     // a tuning chain failed
        mainChain,  // main chain `chain` failed or could not be started
        mainStage,  // the main stage as a whole (pooling ran out of memory)
    };
    Where where = Where::data;
    std::int32_t chain = -1;  // the main chain's number, for mainChain
    std::variant<DataFault, MyMCMC::ChainFault> cause = DataFault::tooFewCategories;
};

struct MainChain {
    std::vector<double> states;  // the kMainIterations states after the start, in order
    std::int32_t accepted = 0;   // accepted proposals (cnt_rho)
    // Quadrature pieces its likelihoods accepted at the depth limit.
    std::int64_t depthLimitHits = 0;
};

struct Results {
    MyMCMC::TuningResult tuning;   // the cycles, the start and scale of the main chains
    std::vector<MainChain> chains;  // kMainChains, by chain number
    std::vector<double> pooled;     // all main-chain states, chain after chain, sorted ascending
    MyMCMC::PosteriorSummary summary;
};

class Analysis {
public:
    explicit Analysis(DataSet data, Settings settings = {});
    Analysis(const Analysis&) = delete;
    Analysis& operator=(const Analysis&) = delete;

    // The whole estimation on the calling thread (the main chains on their
    // own threads or pool tasks, as the settings say). Call once; progress
    // may be null and must outlive the call.
    RunEnd run(Progress* progress = nullptr);

    // Any thread, any time, also before run(): the run ends as cancelled.
    void requestStop() noexcept { stop_.request_stop(); }
    bool stopRequested() const noexcept { return stop_.stop_requested(); }

    const DataSet& data() const noexcept { return data_; }
    const Settings& settings() const noexcept { return settings_; }
    RunEnd end() const noexcept { return end_; }
    // When end() is failed.
    const std::optional<Failure>& failure() const noexcept { return failure_; }
    // When end() is completed, else null.
    const Results* results() const noexcept { return results_ ? &*results_ : nullptr; }

    // The numbers of one drawing pass over the pooled draws with bandwidth
    // kw > 0: density grid, MAP, mean, quartiles, interval. Needs results
    // (std::logic_error otherwise).
    engine::DensityPass densityPass(double kw) const;

private:
    RunEnd fail(Failure::Where where, std::variant<DataFault, MyMCMC::ChainFault> cause, std::int32_t chain = -1);

    const DataSet data_;
    const Settings settings_;
    std::stop_source stop_;
    RunEnd end_ = RunEnd::notRun;
    std::optional<Failure> failure_;
    std::optional<Results> results_;
};

}  // namespace engine
