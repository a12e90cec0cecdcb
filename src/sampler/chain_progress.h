// How a chain reports its progress to whoever shows it. The chain's owner
// supplies an implementation (a progress window, a terminal line); a chain
// without one runs the same, silently. The chain reports counts only: the
// texts and captions a user reads are made by the front end that shows them.
#pragma once

#include <cstdint>

namespace MyMCMC {

class ChainProgress {
public:
    virtual ~ChainProgress() = default;
    // The chain starts its first iteration.
    virtual void started() = 0;
    // The chain is at iteration `done` of `total` (0, 200, 400, ... below total).
    virtual void reached(std::int32_t done, std::int32_t total) = 0;
    // The chain has ended (normally, by a stop request or by an exception).
    virtual void ended() = 0;
};

}  // namespace MyMCMC
