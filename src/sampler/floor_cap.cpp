#include "sampler/floor_cap.h"

#include "numerics/exp_log.h"

namespace MyMCMC {

double MyLog(double x)
{
    // Written as "not above the floor" so that a NaN takes the floor too.
    if (!(x > 1e-308))
        return cmmn::myLog(1e-308);
    return cmmn::myLog(x);
}

double MyExp(double x)
{
    if (!(x < 709.0))
        return cmmn::myExp(709.0);
    return cmmn::myExp(x);
}

}  // namespace MyMCMC
