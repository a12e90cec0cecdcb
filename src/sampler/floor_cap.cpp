#include "sampler/floor_cap.h"

#include <cmath>

namespace MyMCMC {

double MyLog(double x)
{
    // Written as "not above the floor" so that a NaN takes the floor too.
    if (!(x > 1e-308))
        return std::log(1e-308);
    return std::log(x);
}

double MyExp(double x)
{
    if (!(x < 709.0))
        return std::exp(709.0);
    return std::exp(x);
}

}  // namespace MyMCMC
