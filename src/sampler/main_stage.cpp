#include "sampler/main_stage.h"

#include <exception>
#include <system_error>
#include <thread>

#include <tbb/task_group.h>

#include "sampler/chain_fault.h"

namespace MyMCMC {

namespace {

struct Outcome {
    bool stopped = false;
    std::optional<ChainFault> failure;  // written by the chain's thread, read after it ended
};

void runChain(MCMCPolyChoric& chain, Outcome& out)
{
    try {
        chain.do_mcmc();
    } catch (const ChainStopped&) {
        out.stopped = true;
    } catch (...) {
        out.failure = currentChainFault();
    }
}

// Joins whatever is still running, also when starting a later thread fails:
// a thread destroyed while joinable would end the program.
struct JoinAll {
    std::vector<std::thread>& threads;
    ~JoinAll()
    {
        for (auto& t : threads)
            if (t.joinable())
                t.join();
    }
};

// Returns the index of the first chain that could not be started, or -1.
std::int32_t onOwnThreads(MainStageResult& result, std::vector<Outcome>& outcomes, ChainFault& why)
{
    std::vector<std::thread> threads;
    JoinAll joinAll{threads};
    for (std::int32_t i = 0; i < kMainChains; ++i) {
        try {
            MCMCPolyChoric& chain = *result.chains[i];
            Outcome& out = outcomes[i];
            threads.emplace_back([&chain, &out] { runChain(chain, out); });
        } catch (const std::system_error& e) {
            why = ThreadNotStarted{e.code().message()};
            return i;
        } catch (...) {
            why = currentChainFault();
            return i;
        }
    }
    for (auto& t : threads)
        t.join();
    return -1;
}

void onTaskPool(MainStageResult& result, std::vector<Outcome>& outcomes)
{
    tbb::task_group group;
    for (std::int32_t i = 0; i < kMainChains; ++i)
        group.run([&chain = *result.chains[i], &out = outcomes[i]] { runChain(chain, out); });
    group.wait();
}

}  // namespace

MainStageResult runMainStage(const ChainData& data, double start, double sgm,
                             const ProgressFactory& makeProgress, const ChainSettings& settings,
                             MainChainRunner runner)
{
    MainStageResult result;
    std::vector<std::unique_ptr<ChainProgress>> progress;

    // All chains are set up before any of them runs.
    for (std::int32_t i = 0; i < kMainChains; ++i) {
        auto chain = std::make_unique<MCMCPolyChoric>();
        chain->seed = settings.seed;
        chain->InitFrom(data, i + 1, kMainIterations, start, sgm);
        chain->cells = settings.cells;
        chain->stop = settings.stop;
        progress.push_back(makeProgress ? makeProgress(i) : nullptr);
        chain->progress = progress.back().get();
        result.chains.push_back(std::move(chain));
    }

    std::vector<Outcome> outcomes(kMainChains);
    ChainFault startFailure;
    std::int32_t notStarted = -1;
    if (runner == MainChainRunner::taskPool)
        onTaskPool(result, outcomes);
    else
        notStarted = onOwnThreads(result, outcomes, startFailure);

    for (std::int32_t i = 0; i < kMainChains; ++i) {
        result.stopped = result.stopped || outcomes[i].stopped;
        if (!result.failure && outcomes[i].failure)
            result.failure = ChainFailure{i, *outcomes[i].failure};
    }
    if (!result.failure && notStarted >= 0)
        result.failure = ChainFailure{notStarted, startFailure};
    for (auto& c : result.chains)
        c->progress = nullptr;  // the progress objects end with this stage
    return result;
}

}  // namespace MyMCMC
