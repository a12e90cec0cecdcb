// How an analysis tells its front end how far it is. The engine gives counts
// and chain numbers only; captions and texts are the front end's.
#pragma once

#include <cstdint>
#include <memory>

#include "sampler/chain_progress.h"

namespace engine {

enum class Stage {
    tuning,  // the tuning chains, one after another, on the thread that runs the analysis
    main,    // the four main chains, at once
};

struct ChainId {
    Stage stage = Stage::tuning;
    std::int32_t index = 0;  // tuning: the cycle, from 1; main: the chain, 0..3
};

class Progress {
public:
    virtual ~Progress() = default;
    // The progress of one chain, or null for a silent one. Called on the
    // thread that runs the analysis just before the chain is started (for
    // the main stage: all four before any of them runs). The object it
    // returns is called on the chain's own thread (started, reached every
    // 200 iterations, ended) and is destroyed when the stage ends.
    virtual std::unique_ptr<MyMCMC::ChainProgress> chainProgress(ChainId chain) = 0;
};

}  // namespace engine
