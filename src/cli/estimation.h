// The estimation as the command line runs it: one analysis of the data the
// data stage made, with its progress shown on a ProgressDisplay, stoppable
// from any thread, and read afterwards as plain numbers and report lines.
// The one file behind it (estimation.cpp) is the only place that knows how
// the analysis is computed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data_set.h"
#include "cli/analysis_record.h"
#include "cli/progress_display.h"
#include "diagnostics/diagnostics.h"
#include "engine/posterior_density.h"

namespace cli {

enum class EstimationEnd { completed, cancelled, failed };

struct EstimationOutcome {
    EstimationEnd end = EstimationEnd::failed;
    std::string failureLine;                // the report's last line, when failed
    std::vector<std::string> summaryLines;  // the report's summary lines, when completed
    std::vector<TuningCycle> tuning;
    double mainStart = 0.0;
    double mainProposalSd = 0.0;
    std::vector<ChainRecord> chains;
    PosteriorFacts posterior;
};

class Estimation {
public:
    // With a seed of the user's own the chains start from it
    // (engine::Settings::seed), otherwise from the generator's fixed seed.
    explicit Estimation(const engine::DataSet& data, std::optional<std::uint32_t> seed = std::nullopt);
    ~Estimation();
    Estimation(const Estimation&) = delete;
    Estimation& operator=(const Estimation&) = delete;

    // Tuning, main chains, pooling and summary, on the calling thread and
    // the main chains' own. Call once.
    EstimationOutcome run(ProgressDisplay& progress);
    // Any thread, any time: the run ends as cancelled as soon as it can.
    void requestStop() noexcept;

    // After a completed run: the numbers of one drawing pass with bandwidth
    // kw > 0, and the three report lines the graph window writes for it.
    distri::DensityPass densityPass(double kw) const;
    std::vector<std::string> passLines(const distri::DensityPass& pass) const;
    // After a completed run: the convergence figures, the model check and
    // the warnings.
    engine::diagnostics::Diagnostics diagnostics() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace cli
