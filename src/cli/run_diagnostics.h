// The diagnostics of a command-line run: its main chains' draws and
// acceptance counts, and its table with the thresholds the chains used.
#pragma once

#include <vector>

#include "app/data_set.h"
#include "cli/analysis_record.h"
#include "engine/diagnostics/diagnostics.h"

namespace cli {

engine::diagnostics::Diagnostics runDiagnostics(const std::vector<ChainRecord>& chains, const app::DataSet& data);

}  // namespace cli
