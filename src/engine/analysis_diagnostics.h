// The diagnostics of a completed analysis: its four main chains, their
// acceptance counts and depth-limit counts, and its table with the
// thresholds the chains were given, evaluated the way its settings say.
#pragma once

#include "engine/analysis.h"
#include "diagnostics/diagnostics.h"

namespace engine {

// Needs results (std::logic_error otherwise). Costs a few per cent of the
// estimation (bench/gui_diagnostics.cpp); call it on any thread.
diagnostics::Diagnostics diagnose(const Analysis& analysis);

}  // namespace engine
