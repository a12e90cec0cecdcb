#pragma once

#include <array>
#include <cstdint>

// Values that one integral computed at the nodes of its steps, kept for other
// integrals over the same interval. A step is known by its place in the tree
// of subintervals (myLib::SteppedIntegrand); the same place means the same 18
// nodes bit for bit, so a value found here is the value the asking integral
// would compute itself. The memo lives on the caller's stack and holds a
// fixed number of steps: a step that does not fit is simply not kept, and
// whoever needs it computes it again.

namespace cmmn {

inline constexpr std::int32_t kStepNodes = 18;

template <std::int32_t Rows>
class StepMemo {
public:
    struct Entry {
        std::uint64_t place;
        double values[Rows][kStepNodes];
    };

    // The entry of step `place`, or nullptr. Integrals over one interval
    // mostly visit the same steps in the same order, so the search starts
    // after the last entry found.
    const Entry* find(std::uint64_t place)
    {
        if (place == 0)
            return nullptr;
        if (cursor_ < count_ && entries_[cursor_].place == place)
            return &entries_[cursor_++];
        for (std::int32_t i = 0; i < count_; ++i) {
            if (entries_[i].place == place) {
                cursor_ = i + 1;
                return &entries_[i];
            }
        }
        return nullptr;
    }

    // A new entry for step `place` to fill, or nullptr when the memo is full
    // or the step has no place.
    Entry* add(std::uint64_t place)
    {
        if (place == 0 || count_ == kCapacity)
            return nullptr;
        Entry& e = entries_[count_++];
        e.place = place;
        return &e;
    }

    void clear()
    {
        count_ = 0;
        cursor_ = 0;
    }

private:
    // A cell of the tables met in practice takes 3 to 11 steps; 63 is the
    // whole tree down to the depth limit.
    static constexpr std::int32_t kCapacity = 64;
    std::array<Entry, kCapacity> entries_;
    std::int32_t count_ = 0;
    std::int32_t cursor_ = 0;
};

}  // namespace cmmn
