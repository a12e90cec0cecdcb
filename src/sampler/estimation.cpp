/*
 * Runs tuning, then hands its mean and proposal scale to the main stage. A standard exception from
 * either stage becomes text prefixed with the stage's name, and ok is set only at the very end, so
 * each early return leaves it false.
 */
#include "sampler/estimation.h"

#include <cmath>
#include <exception>

#include "sampler/posterior_summary.h"

namespace MyMCMC {

EstimationResult runEstimation(const ChainData& data, double r, const EstimationSetup& setup)
{
    EstimationResult result;
    // A NaN start would make every proposal, state and cycle mean NaN, and so each later start
    // too.
    if (std::isnan(r)) {
        result.failure = "the correlation of the codes is not a number";
        return result;
    }
    try {
        result.tuning = runAdaptiveStage(data, r, setup.tuningProgress);
    } catch (const std::exception& e) {
        result.failure = std::string("tuning: ") + e.what();
        return result;
    } catch (...) {
        result.failure = "tuning: unknown error";
        return result;
    }

    try {
        MainStageResult main =
            runMainStage(data, result.tuning.start, result.tuning.sgm, setup.mainProgress, setup.wait);
        if (!main.failure.empty()) {
            result.failure = main.failure;
            return result;
        }
        poolDraws(main.chains);
    } catch (const std::exception& e) {
        result.failure = std::string("main stage: ") + e.what();
        return result;
    }
    result.summary = summaryLines();
    result.ok = true;
    return result;
}

}  // namespace MyMCMC
