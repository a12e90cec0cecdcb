// The engine's exp_log.cpp under other names, and the engine's names
// dispatching to it or to the C library. Linked in place of exp_log.cpp into
// the exp/log benchmark, never into the program.
#define myExp ownExp
#define myLog ownLog
#define myPow ownPow
#define myExpBatch ownExpBatch
#define myLogBatch ownLogBatch
#include "numerics/exp_log.cpp"
#undef myExp
#undef myLog
#undef myPow
#undef myExpBatch
#undef myLogBatch

#include <cmath>

#include "exp_log_switch.h"

namespace cmmn {

namespace exp_log_switch {

bool cLibrary = false;

}  // namespace exp_log_switch

double myExp(double x) { return exp_log_switch::cLibrary ? std::exp(x) : ownExp(x); }
double myLog(double x) { return exp_log_switch::cLibrary ? std::log(x) : ownLog(x); }
double myPow(double x, double y) { return exp_log_switch::cLibrary ? std::pow(x, y) : ownPow(x, y); }

void myExpBatch(const double* x, double* r, std::int32_t n)
{
    if (!exp_log_switch::cLibrary) {
        ownExpBatch(x, r, n);
        return;
    }
    for (std::int32_t i = 0; i < n; ++i)
        r[i] = std::exp(x[i]);
}

void myLogBatch(const double* x, double* r, std::int32_t n)
{
    if (!exp_log_switch::cLibrary) {
        ownLogBatch(x, r, n);
        return;
    }
    for (std::int32_t i = 0; i < n; ++i)
        r[i] = std::log(x[i]);
}

}  // namespace cmmn
