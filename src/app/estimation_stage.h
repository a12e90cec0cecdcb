// The estimation stage of an analysis run for the windows: the analysis runs
// on the run controller's worker with a progress window per chain, and its
// end is turned into the report's summary lines (or its failure line) and
// the pooled draws that the graph window reads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/estimation_progress.h"
#include "app/run_controller.h"
#include "engine/data_set.h"
#include "engine/settings.h"
#include "platform/report_writer.h"
#include "windows/diagnostics_window.h"

class QObject;

namespace app {

struct EstimationOutcome {
    bool ok = false;
    bool cancelled = false;  // the run ended on a stop request (RunController::requestStop)
    // When !ok: the line "The estimation failed: <reason>" (or, when
    // cancelled, that it was stopped), already written to the report; the
    // caller shows it to the user and ends the run.
    std::string failure;
    // When ok: what the graph window's Diagnostics button shows.
    windows::DiagnosticsData diagnostics;
};

// Lets a caller stand between a chain and its progress window (tests use it
// to watch the texts or to make a chain fail). Gets the window's texts and
// the chain's number (tuning cycle from 1, main chain from 0); returns what
// the chain's texts go to. Called on the thread that runs the analysis.
using ProgressWrap =
    std::function<std::unique_ptr<ChainTexts>(std::unique_ptr<ChainTexts> window, std::int32_t index)>;

struct EstimationStageHooks {
    ProgressWrap tuning;
    ProgressWrap main;
};

// Progress windows for every chain of an analysis, made on the GUI thread of
// `gui` (the calls come from the analysis's threads).
std::unique_ptr<engine::Progress> windowProgress(QObject* gui, const EstimationStageHooks& hooks = {});

// Starts the estimation of `data` on `controller`, with progress windows.
bool startEstimationStage(RunController& controller, const engine::DataSet& data,
                          const EstimationStageHooks& hooks = {}, engine::Settings settings = {});

// After the controller's finished(): writes the summary lines, or the
// failure line, to the report. On success cmmn::n_smpls / cmmn::smpls_rho
// then hold the sorted pooled draws for the graph window.
EstimationOutcome finishEstimationStage(const RunController& controller, platform::ReportWriter& report);

}  // namespace app
