/*
 * Decides whether the densities kept from the last table still fit the next one: dimensions,
 * threshold bits, cut and piece count must all match, or every memo is emptied.
 */
#include "numerics/kept_densities.h"

#include <bit>

namespace cmmn {

namespace {

// Bit for bit: thresholds that compare equal but differ in their bits (0.0
// and -0.0) give other nodes.
bool sameBits(const std::vector<double>& kept, const double* c, std::int32_t n)
{
    if (static_cast<std::int32_t>(kept.size()) != n)
        return false;
    for (std::int32_t i = 0; i < n; ++i)
        if (std::bit_cast<std::uint64_t>(kept[i]) != std::bit_cast<std::uint64_t>(c[i]))
            return false;
    return true;
}

}  // namespace

bool KeptDensities::prepare(std::int32_t Kx, std::int32_t Ky, const double* Cx, const double* Cy, Cut cut,
                            std::int32_t pieces)
{
    // Returns before touching the stored key or memos, so a later table that matches them can
    // still reuse them.
    if (pieces > kMostPieces)
        return false;
    if (Kx == Kx_ && Ky == Ky_ && cut == cut_ && static_cast<std::int32_t>(memos_.size()) == pieces
        && sameBits(Cx_, Cx, Kx - 1) && sameBits(Cy_, Cy, Ky - 1))
        return true;
    Kx_ = Kx;
    Ky_ = Ky;
    Cx_.assign(Cx, Cx + (Kx - 1));
    Cy_.assign(Cy, Cy + (Ky - 1));
    cut_ = cut;
    memos_.resize(pieces);
    // resize leaves the old table's nodes in the memos that survive it, so clearing only new ones
    // would not do.
    for (DensityMemo& m : memos_)
        m.clear();
    return true;
}

}  // namespace cmmn
