// The estimation as the windows show it: a progress window per chain (made
// on the GUI thread; the calls come from the analysis's threads), and, once
// the run has completed, the pooled draws and the diagnostics the graph
// window reads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "app/estimation_progress.h"
#include "engine/analysis.h"
#include "engine/pair_record.h"
#include "windows/diagnostics_window.h"

class QObject;

namespace app {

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

// After a completed run of the chains: cmmn::n_smpls / cmmn::smpls_rho hold
// its sorted pooled draws for the graph window (the one place that writes
// them), and the result is what the graph window's Diagnostics button shows
// (the record keeps the chains' draws).
windows::DiagnosticsData takeGraphData(const engine::PairRecord& record, const engine::Analysis& analysis);

}  // namespace app
