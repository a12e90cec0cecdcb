/*
 * Runs short chains one after another, feeding each one's mean and rescaled proposal width into
 * the next, until scale_sgm leaves its flag at zero.
 */
#include "sampler/adaptive_stage.h"

#include "sampler/mcmc_polychoric.h"
#include "sampler/proposal_scale.h"

namespace MyMCMC {

TuningResult runAdaptiveStage(const ChainData& data, double r, const ProgressFactory& makeProgress,
                              const ChainSettings& settings)
{
    double sgm = kInitialSgm;
    std::int32_t chk_adap = -1;
    std::int32_t cnt_adap = 0;
    double start = r;
    std::vector<TuningCycle> history;

    do {
        MCMCPolyChoric chain;
        cnt_adap += 1;
        chain.seed = settings.seed;
        // Every cycle passes index 0; the main chains pass 1 and up.
        chain.InitFrom(data, 0, kTuningIterations, start, sgm);
        chain.cells = settings.cells;
        chain.stop = settings.stop;
        std::unique_ptr<ChainProgress> progress;
        if (makeProgress)
            progress = makeProgress(cnt_adap);
        chain.progress = progress.get();
        chain.do_mcmc();
        history.push_back({start, sgm, chain.cnt_rho});

        double sum = 0.0;
        // Draws count from 1, so rho[0] stays out of the mean.
        for (std::int32_t i = 1; i <= kTuningIterations; ++i)
            sum += chain.rho[i];
        start = sum / static_cast<double>(kTuningIterations);

        // Cleared before each call because scale_sgm reports through it whether another cycle is
        // needed: 800 accepted of 2000 is a rate of 0.4, which ends the tuning.
        chk_adap = 0;
        const double acpt_r = static_cast<double>(chain.cnt_rho) / static_cast<double>(kTuningIterations);
        sgm = scale_sgm(acpt_r, chk_adap) * sgm;
    } while (chk_adap != 0);

    return {start, sgm, cnt_adap, std::move(history)};
}

}  // namespace MyMCMC
