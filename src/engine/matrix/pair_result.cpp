/*
 * Gives each pair status its fixed lower-case text, and an empty string for a value outside the
 * enumerators.
 */
#include "engine/matrix/pair_result.h"

namespace matrix {

const char* statusName(PairStatus s)
{
    switch (s) {
    case PairStatus::estimated: return "estimated";
    case PairStatus::notEstimable: return "not estimable";
    case PairStatus::failed: return "failed";
    case PairStatus::cancelled: return "cancelled";
    }
    return "";
}

}  // namespace matrix
