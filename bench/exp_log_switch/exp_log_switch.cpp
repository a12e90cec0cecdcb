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
bool counting = false;
std::atomic<long long> calls = 0;
std::atomic<long long> differing = 0;

}  // namespace exp_log_switch

namespace {

double counted(double library, double own)
{
    if (exp_log_switch::counting) {
        exp_log_switch::calls.fetch_add(1, std::memory_order_relaxed);
        if (library != own)
            exp_log_switch::differing.fetch_add(1, std::memory_order_relaxed);
    }
    return library;
}

}  // namespace

double myExp(double x)
{
    return exp_log_switch::cLibrary ? counted(std::exp(x), exp_log_switch::counting ? ownExp(x) : 0.0) : ownExp(x);
}
double myLog(double x)
{
    return exp_log_switch::cLibrary ? counted(std::log(x), exp_log_switch::counting ? ownLog(x) : 0.0) : ownLog(x);
}
double myPow(double x, double y)
{
    return exp_log_switch::cLibrary ? counted(std::pow(x, y), exp_log_switch::counting ? ownPow(x, y) : 0.0)
                                    : ownPow(x, y);
}

void myExpBatch(const double* x, double* r, std::int32_t n)
{
    if (!exp_log_switch::cLibrary) {
        ownExpBatch(x, r, n);
        return;
    }
    for (std::int32_t i = 0; i < n; ++i)
        r[i] = myExp(x[i]);
}

void myLogBatch(const double* x, double* r, std::int32_t n)
{
    if (!exp_log_switch::cLibrary) {
        ownLogBatch(x, r, n);
        return;
    }
    for (std::int32_t i = 0; i < n; ++i)
        r[i] = myLog(x[i]);
}

}  // namespace cmmn
