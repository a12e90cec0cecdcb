/*
 * Holds the wording of a pair's status and the copying of diagnostics into its row of figures.
 */
#include "matrix/pair_result.h"

namespace matrix {

// Shard files store these words and are read back by comparing them, so rewording one makes files
// already written unreadable.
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

void setDiagnosedFigures(PairFigures& f, const diagnostics::Diagnostics& d)
{
    // Without an interval both bounds keep their previous value, empty in a fresh row.
    if (d.hpd) {
        f.hpdLower = d.hpd->lower;
        f.hpdUpper = d.hpd->upper;
    }
    f.rhat = d.rhat;
    f.essBulk = d.essBulk;
    f.essTail = d.essTail;
    f.mlEstimate = d.fit.estimate;
    f.mlSe = d.fit.se;
    f.g2 = d.fit.g2;
    f.df = d.fit.df;
    f.pValue = d.fit.pValue;
}

}  // namespace matrix
