/*
 * Turns an acceptance rate into a step factor, from 1/10 at rate 0 up to 10 at rate 1.
 */
#include "sampler/proposal_scale.h"

namespace MyMCMC {

double scale_sgm(double acpt_r, std::int32_t& ck)
{
    if (acpt_r > 0.5) {
        ck += 1;
        return ((acpt_r - 0.5) * 9.0) * 2.0 + 1.0;
    }
    if (acpt_r < 0.3) {
        ck += 1;
        return 1.0 / (((0.3 - acpt_r) * 9.0) / 0.3 + 1.0);
    }
    return 1.0;
}

}  // namespace MyMCMC
