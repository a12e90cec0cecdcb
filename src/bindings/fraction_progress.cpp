/*
 * Main chains write their counts into shared atomics, a slot per chain, and fraction() sums them
 * without a lock. The chain objects point into this object, so it must outlive them.
 */
#include "bindings/fraction_progress.h"

namespace bindings {

class FractionProgress::Chain : public MyMCMC::ChainProgress {
public:
    Chain(std::atomic<std::int32_t>* done, std::atomic<std::int32_t>* total) : done_(done), total_(total) {}
    void started() override {}
    void reached(std::int32_t done, std::int32_t total) override
    {
        if (!done_)
            return;
        // The total goes first: fraction() reads done before total, so a count it sees already has
        // its total.
        total_->store(total);
        done_->store(done);
    }
    void ended() override {}

private:
    std::atomic<std::int32_t>* done_;
    std::atomic<std::int32_t>* total_;
};

std::unique_ptr<MyMCMC::ChainProgress> FractionProgress::chainProgress(engine::ChainId chain)
{
    if (chain.stage == engine::Stage::tuning || chain.index < 0
        || chain.index >= static_cast<std::int32_t>(done_.size()))
        return std::make_unique<Chain>(nullptr, nullptr);
    mainStarted_.store(true);
    const auto k = static_cast<std::size_t>(chain.index);
    return std::make_unique<Chain>(&done_[k], &total_[k]);
}

double FractionProgress::fraction() const noexcept
{
    if (!mainStarted_.load())
        return 0.0;
    double done = 0.0, total = 0.0;
    for (std::size_t k = 0; k < done_.size(); ++k) {
        done += done_[k].load();
        total += total_[k].load();
    }
    // Four chains at 500 of 1000 give 0.1 + 0.9 * 2000 / 4000 = 0.55.
    return total > 0.0 ? 0.1 + 0.9 * done / total : 0.1;
}

}  // namespace bindings
