#pragma once

#include <cstdint>

// The engine's own exponential, logarithm and power. The C libraries' exp and
// log differ in the last bit between platforms (glibc and the Windows
// runtime disagree on about one value in a thousand), and one such bit
// changes every later draw of a chain. These use only IEEE double addition,
// subtraction, multiplication, division, comparisons and exact conversions,
// which every x86-64 platform rounds the same way, so they give the same bits
// everywhere. They are correctly rounded except on rare arguments whose value
// lies within about 2^-68 (relative) of a midpoint between two doubles, and
// never more than 1 ulp off. The method is in exp_log_kernel.h.
//
// The batch forms give, lane by lane, exactly the bits of the single calls.

namespace cmmn {

double myExp(double x);
double myLog(double x);
// x^y with the special cases of C's pow (Annex F of the C standard).
double myPow(double x, double y);

// r[i] = myExp(x[i]) (myLog(x[i])) for i < n; x and r may be the same array.
void myExpBatch(const double* x, double* r, std::int32_t n);
void myLogBatch(const double* x, double* r, std::int32_t n);

}  // namespace cmmn
