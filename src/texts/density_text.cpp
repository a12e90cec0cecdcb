/*
 * Maps a density fault to a string literal, so the returned pointer stays valid and is never null.
 */
#include "texts/density_text.h"

namespace texts {

const char* densityFaultReason(engine::DensityFault fault)
{
    switch (fault) {
    case engine::DensityFault::allZero: return "every density value on the grid is zero";
    case engine::DensityFault::notFinite: return "some density values on the grid are not finite numbers";
    case engine::DensityFault::none: break;
    }
    return "";
}

}  // namespace texts
