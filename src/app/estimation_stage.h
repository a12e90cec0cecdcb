// The estimation stage of an analysis run on the GUI thread: tuning, the
// four main chains on worker threads with their progress windows, pooling
// and the summary lines of the report.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/data_set.h"
#include "platform/text_file.h"
#include "sampler/chain_progress.h"
#include "sampler/proposal_scale.h"

namespace app {

using MyMCMC::scale_sgm;

struct EstimationOutcome {
    bool ok = false;
    // When !ok: the line "The estimation failed: <reason>", already written
    // to the report; the caller shows it to the user and ends the run.
    std::string failure;
};

// Lets a caller stand between a chain and its progress window (tests use it
// to watch the texts or to make a chain fail). Gets the window's progress
// and the chain's number (tuning cycle from 1, main chain from 0); returns
// what the chain reports to. Called on the GUI thread.
using ProgressWrap = std::function<std::unique_ptr<MyMCMC::ChainProgress>(
    std::unique_ptr<MyMCMC::ChainProgress> window, std::int32_t index)>;

struct EstimationStageHooks {
    ProgressWrap tuning;
    ProgressWrap main;
};

// On success the summary lines are in the report and cmmn::n_smpls /
// cmmn::smpls_rho hold the sorted pooled draws for the graph window.
EstimationOutcome runEstimationStage(const DataSet& data, platform::ReportWriter& report,
                                     const EstimationStageHooks& hooks = {});

}  // namespace app
