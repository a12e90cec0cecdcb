// The chains' progress on the command line's progress display: the tuning
// as one stage with its cycle, the four main chains as the next, each
// chain's count of iterations on its line.
#pragma once

#include <cstdint>
#include <memory>

#include "cli/progress_display.h"
#include "engine/progress.h"

namespace cli {

// Stages begin with their first chain; the tuning ends when the first main
// chain is made, with as many cycles as the last tuning chain's number.
class ChainDisplay : public engine::Progress {
public:
    explicit ChainDisplay(ProgressDisplay& display) : display_(display) {}
    std::unique_ptr<MyMCMC::ChainProgress> chainProgress(engine::ChainId chain) override;

private:
    ProgressDisplay& display_;
    std::int32_t cycles_ = 0;
};

}  // namespace cli
