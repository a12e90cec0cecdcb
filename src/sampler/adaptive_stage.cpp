#include "sampler/adaptive_stage.h"

#include "platform/number_text.h"
#include "sampler/mcmc_polychoric.h"
#include "sampler/proposal_scale.h"

namespace MyMCMC {

TuningResult runAdaptiveStage(const ChainData& data, double r, const ProgressFactory& makeProgress)
{
    const platform::RegionalSymbols& sym = platform::userSymbols();
    double sgm = kInitialSgm;
    std::int32_t chk_adap = -1;
    std::int32_t cnt_adap = 0;
    double start = r;

    do {
        MCMCPolyChoric chain;
        cnt_adap += 1;
        const std::string caption = "Adaptive stage...chk_adap = " + platform::formatInteger(chk_adap, sym) +
                                    "\n" + "cnt_adap = " + platform::formatInteger(cnt_adap, sym);
        chain.Init(caption, 0, kTuningIterations, data.Kx, data.Ky, data.N, data.X, data.Y, start,
                   data.Cx, data.Cy, sgm);
        std::unique_ptr<ChainProgress> progress;
        if (makeProgress)
            progress = makeProgress(caption, cnt_adap);
        chain.progress = progress.get();
        chain.do_mcmc();

        double sum = 0.0;
        for (std::int32_t i = 1; i <= kTuningIterations; ++i)
            sum += chain.rho[i];
        start = sum / 2000.0;

        chk_adap = 0;
        const double acpt_r = static_cast<double>(chain.cnt_rho) / 2000.0;
        sgm = scale_sgm(acpt_r, chk_adap) * sgm;
    } while (chk_adap != 0);

    return {start, sgm, cnt_adap};
}

}  // namespace MyMCMC
