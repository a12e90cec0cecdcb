// How far one pair's run is, as a fraction the interpreter's thread can read
// at any time: the tuning counts as the first tenth (its number of cycles is
// not known in advance), the four main chains' iterations as the rest.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/progress.h"

namespace bindings {

class FractionProgress : public engine::Progress {
public:
    std::unique_ptr<MyMCMC::ChainProgress> chainProgress(engine::ChainId chain) override;
    // 0 .. 1, from any thread.
    double fraction() const noexcept;

private:
    class Chain;
    std::atomic<bool> mainStarted_{false};
    std::array<std::atomic<std::int32_t>, 4> done_{};
    std::array<std::atomic<std::int32_t>, 4> total_{};
};

}  // namespace bindings
