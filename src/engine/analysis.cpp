/*
 * Carries one analysis from data check through tuning and main chains to pooled draws and their
 * summary. Each stage feeds the next: tuning supplies the start and step values of the main
 * chains, whose draws are pooled for the summary and later density passes. The way the run ended,
 * its failure and its results are kept in the object, and densityPass works only once results
 * exist.
 */
#include "engine/analysis.h"

#include <cmath>
#include <exception>
#include <stdexcept>

#include "engine/data_consistency.h"
#include "sampler/main_stage.h"

namespace engine {

namespace {

MyMCMC::ProgressFactory factoryFor(Progress* progress, Stage stage)
{
    if (!progress)
        return {};
    // The factory holds the bare pointer, so the progress object must outlive the stage that uses
    // it.
    return [progress, stage](std::int32_t index) { return progress->chainProgress({stage, index}); };
}

}  // namespace

Analysis::Analysis(DataSet data, Settings settings) : data_(std::move(data)), settings_(settings) {}

RunEnd Analysis::fail(Failure::Where where, std::variant<DataFault, MyMCMC::ChainFault> cause, std::int32_t chain)
{
    failure_ = Failure{where, chain, std::move(cause)};
    return end_ = RunEnd::failed;
}

RunEnd Analysis::run(Progress* progress)
{
    // Any recorded end blocks a second run, including a cancelled or failed one.
    if (end_ != RunEnd::notRun)
        throw std::logic_error("engine::Analysis::run called twice");
    if (std::optional<DataFault> why = dataInconsistency(data_))
        return fail(Failure::Where::data, *why);
    // The tuning could never end from a starting value that is not a number.
    if (std::isnan(data_.r))
        return fail(Failure::Where::data, DataFault::correlationNotANumber);
    if (stop_.stop_requested())
        return end_ = RunEnd::cancelled;

    const MyMCMC::ChainData chains = chainData(data_);
    const MyMCMC::ChainSettings chainSettings{settings_.cells, stop_.get_token(), settings_.seed};
    Results results;
    try {
        results.tuning = MyMCMC::runAdaptiveStage(chains, data_.r, factoryFor(progress, Stage::tuning), chainSettings);
    } catch (const MyMCMC::ChainStopped&) {
        // A stop arrives as an exception here and has to be caught ahead of the general handler,
        // which would report it as a tuning failure.
        return end_ = RunEnd::cancelled;
    } catch (...) {
        return fail(Failure::Where::tuning, MyMCMC::currentChainFault());
    }

    try {
        MyMCMC::MainStageResult main =
            MyMCMC::runMainStage(chains, results.tuning.start, results.tuning.sgm,
                                 factoryFor(progress, Stage::main), chainSettings, settings_.mainChains);
        // Failure is tested before the stop, so a run with both ends as failed and keeps the
        // chain's number and fault.
        if (main.failure)
            return fail(Failure::Where::mainChain, main.failure->fault, main.failure->chain);
        // The token is asked as well, so a stop requested after the last chain finished still
        // cancels the run.
        if (main.stopped || stop_.stop_requested())
            return end_ = RunEnd::cancelled;
        // The copy takes NSimu draws from index 1 on and leaves out the element at index 0.
        for (const auto& c : main.chains)
            results.chains.push_back(
                {std::vector<double>(c->rho + 1, c->rho + 1 + c->NSimu), c->cnt_rho, c->depth_limit_hits});
        results.pooled = MyMCMC::poolDraws(main.chains);
    } catch (...) {
        return fail(Failure::Where::mainStage, MyMCMC::currentChainFault());
    }
    results.summary = MyMCMC::summarise(results.pooled);
    // Results are published only after every stage has succeeded; until then they live in a local,
    // so a cancelled or failed run exposes no partial figures.
    results_ = std::move(results);
    return end_ = RunEnd::completed;
}

engine::DensityPass Analysis::densityPass(double kw) const
{
    if (!results_)
        throw std::logic_error("engine::Analysis::densityPass needs a completed run");
    return engine::computeDensityPass(results_->pooled.data(), static_cast<std::int32_t>(results_->pooled.size()),
                                      kw, settings_.grid);
}

}  // namespace engine
