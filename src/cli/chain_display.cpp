/*
 * Turns the engine's request for a chain observer into calls on the progress display: the observer
 * made for a chain forwards its iteration counts, while stages open and close at the moment an
 * observer is made. The first main chain must therefore be asked for after the last tuning chain.
 */
#include "cli/chain_display.h"

#include <string>

#include "sampler/main_stage.h"

namespace cli {

namespace {

class DisplayChain : public MyMCMC::ChainProgress {
public:
    DisplayChain(ProgressDisplay& display, std::int32_t chain) : display_(display), chain_(chain) {}
    void started() override {}
    void reached(std::int32_t done, std::int32_t total) override { display_.chainReached(chain_, done, total); }
    void ended() override {}

private:
    ProgressDisplay& display_;
    const std::int32_t chain_;
};

}  // namespace

std::unique_ptr<MyMCMC::ChainProgress> ChainDisplay::chainProgress(engine::ChainId chain)
{
    if (chain.stage == engine::Stage::tuning) {
        if (chain.index == 1)
            display_.beginStage("tuning", 1);
        display_.setDetail("cycle " + std::to_string(chain.index));
        cycles_ = chain.index;
        return std::make_unique<DisplayChain>(display_, 0);
    }
    if (chain.index == 0) {
        display_.endStage(std::to_string(cycles_) + (cycles_ == 1 ? " cycle" : " cycles"));
        display_.beginStage("main chains", MyMCMC::kMainChains);
    }
    return std::make_unique<DisplayChain>(display_, chain.index);
}

}  // namespace cli
