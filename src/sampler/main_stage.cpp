#include "sampler/main_stage.h"

#include <exception>
#include <thread>

#include "platform/number_text.h"

namespace MyMCMC {

namespace {

struct Worker {
    std::thread thread;
    std::atomic<bool> done{false};
    std::string failure;  // written by the worker, read after its join
};

std::string describeCurrentException()
{
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

void runChain(MCMCPolyChoric& chain, Worker& w)
{
    try {
        chain.do_mcmc();
    } catch (...) {
        w.failure = chain.hstr + ": " + describeCurrentException();
    }
    w.done.store(true, std::memory_order_release);
}

// Joins whatever is still running, also when the waiting itself fails: a
// thread destroyed while joinable would end the program.
struct JoinAll {
    std::vector<std::unique_ptr<Worker>>& workers;
    ~JoinAll()
    {
        for (auto& w : workers)
            if (w->thread.joinable())
                w->thread.join();
    }
};

}  // namespace

MainStageResult runMainStage(const ChainData& data, double start, double sgm,
                             const ProgressFactory& makeProgress, const WorkerWait& wait)
{
    const platform::RegionalSymbols& sym = platform::userSymbols();
    MainStageResult result;
    std::vector<std::unique_ptr<ChainProgress>> progress;

    // All chains are set up before any of them runs.
    for (std::int32_t i = 0; i < kMainChains; ++i) {
        auto chain = std::make_unique<MCMCPolyChoric>();
        const std::string caption = "Main MCMC-" + platform::formatInteger(i, sym);
        chain->Init(caption, i + 1, kMainIterations, data.Kx, data.Ky, data.N, data.X, data.Y, start,
                    data.Cx, data.Cy, sgm);
        progress.push_back(makeProgress ? makeProgress(caption, i) : nullptr);
        chain->progress = progress.back().get();
        result.chains.push_back(std::move(chain));
    }

    std::vector<std::unique_ptr<Worker>> workers;
    {
        JoinAll joinAll{workers};
        std::string startFailure;
        for (std::int32_t i = 0; i < kMainChains; ++i) {
            auto w = std::make_unique<Worker>();
            try {
                MCMCPolyChoric& chain = *result.chains[i];
                Worker& ref = *w;
                w->thread = std::thread([&chain, &ref] { runChain(chain, ref); });
            } catch (const std::exception& e) {
                startFailure = result.chains[i]->hstr + ": could not start its thread (" + e.what() + ")";
                break;
            }
            workers.push_back(std::move(w));
        }
        for (auto& w : workers) {
            if (wait)
                wait(w->done);
            w->thread.join();
        }
        for (auto& w : workers)
            if (result.failure.empty() && !w->failure.empty())
                result.failure = w->failure;
        if (result.failure.empty())
            result.failure = startFailure;
    }
    for (auto& c : result.chains)
        c->progress = nullptr;  // the progress objects end with this stage
    return result;
}

}  // namespace MyMCMC
