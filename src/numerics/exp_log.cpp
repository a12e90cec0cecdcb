#include "numerics/exp_log.h"

#include <bit>
#include <cstdint>
#include <limits>

#include "numerics/exp_log_kernel.h"

namespace cmmn {

namespace {

using namespace exp_log_detail;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMaxDouble = std::numeric_limits<double>::max();
constexpr double kMinNormal = 0x1p-1022;
constexpr std::uint64_t kSign = 0x8000000000000000ULL;

// On [-708, 709] exp(x) is a normal double and 2^m has a normal exponent, so
// the scaling is one exact multiplication.
bool expInFastRange(double x) { return x >= -708.0 && x <= 709.0; }

// The one argument whose value the pair hi + lo cannot carry to the final
// rounding: exp(2^-53) = 1 + 2^-53 + 2^-107, just above the midpoint
// 1 + 2^-53, while hi + lo is that midpoint exactly (2^-107 is below half an
// ulp of lo = 2^-53) and rounds to even, down to 1. Below it 1 + x + x^2/2
// rounds down, above it x^2/2 is large enough to survive in lo.
constexpr double kExpTieArgument = 0x1p-53;
constexpr double kExpOfTieArgument = 0x1.0000000000001p0;

// exp(x + xlo) for x in [-746, 710]: results that overflow, that are
// subnormal or that round to zero.
double expEdge(double x, double xlo)
{
    double hi;
    double lo;
    std::uint64_t k;
    expReduced(x, xlo, hi, lo, k);
    const std::int64_t m = static_cast<std::int64_t>(k) >> 8;
    const double y = hi + lo;  // in [0.998, 1.998]
    if (m > -1022 || (m == -1022 && y >= 1.0)) {
        if (m > 1022) {
            // 2^1024 is not a double; the last doubling overflows to +inf
            // exactly when the rounded value is 2^1024 or more.
            return y * std::bit_cast<double>(static_cast<std::uint64_t>(m - 1 + 1023) << 52) * 2.0;
        }
        return y * std::bit_cast<double>(static_cast<std::uint64_t>(m + 1023) << 52);
    }
    // Subnormal: scaling the rounded y down would round a second time.
    // Instead hi + lo is scaled to units of 2^-1074 (exactly, m + 1074 is in
    // [-3, 52]) and rounded once to an integer: adding 2^52 rounds a to an
    // integer t, e is what that dropped, and t + (e + b) rounds the whole.
    const double s = std::bit_cast<double>(static_cast<std::uint64_t>(m + 1074 + 1023) << 52);
    const double a = hi * s;
    const double b = lo * s;
    const double t = a + 0x1p52;
    const double e = a - (t - 0x1p52);
    const double n = t + (e + b);
    return (n - 0x1p52) * 0x1p-1074;
}

// ln x = hi + lo for a positive finite x, with |lo| <= ulp(hi) / 2.
void logParts(double x, double& hi, double& lo)
{
    double h;
    double l;
    if (x >= kMinNormal) {
        logReduced(std::bit_cast<std::uint64_t>(x), 0x1p52 + 1023.0, h, l);
    } else {
        // Subnormal: scaled by 2^54 (exact) into the normal range.
        logReduced(std::bit_cast<std::uint64_t>(x * 0x1p54), 0x1p52 + 1023.0 + 54.0, h, l);
    }
    fastTwoSum(h, l, hi, lo);
}

enum class IntegerKind { None, Odd, Even };

// Whether a finite y is an integer, and its parity, from its bits.
IntegerKind integerKind(double y)
{
    const std::uint64_t b = std::bit_cast<std::uint64_t>(y) & ~kSign;
    const int e = static_cast<int>(b >> 52) - 1023;
    if (e < 0) {
        return b == 0 ? IntegerKind::Even : IntegerKind::None;
    }
    if (e > 52) {
        return IntegerKind::Even;
    }
    const std::uint64_t significand = (b & 0x000fffffffffffffULL) | (1ULL << 52);
    const int fraction_bits = 52 - e;
    if (fraction_bits > 0 && (significand & ((1ULL << fraction_bits) - 1)) != 0) {
        return IntegerKind::None;
    }
    return ((significand >> fraction_bits) & 1) != 0 ? IntegerKind::Odd : IntegerKind::Even;
}

double withSign(double v, bool negative) { return negative ? -v : v; }

}  // namespace

double myExp(double x)
{
    if (expInFastRange(x) && x != kExpTieArgument) {
        double hi;
        double lo;
        std::uint64_t k;
        expReduced(x, 0.0, hi, lo, k);
        return (hi + lo) * powerOfTwo<double>(k);
    }
    if (x != x) {
        return x + x;
    }
    if (x == kExpTieArgument) {
        return kExpOfTieArgument;
    }
    if (x > 0.0) {
        return x > 710.0 ? kInf : expEdge(x, 0.0);
    }
    return x < -746.0 ? 0.0 : expEdge(x, 0.0);
}

double myLog(double x)
{
    if (x >= kMinNormal && x <= kMaxDouble) {
        double hi;
        double lo;
        logReduced(std::bit_cast<std::uint64_t>(x), 0x1p52 + 1023.0, hi, lo);
        return hi + lo;
    }
    if (x != x || x == kInf) {
        return x + x;
    }
    if (x == 0.0) {
        return -kInf;
    }
    if (x < 0.0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    double hi;
    double lo;
    logParts(x, hi, lo);
    return hi + lo;
}

double myPow(double x, double y)
{
    if (y == 0.0 || x == 1.0) {
        return 1.0;
    }
    if (x != x || y != y) {
        return x + y;
    }
    const double ax = std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) & ~kSign);
    const bool negativeX = (std::bit_cast<std::uint64_t>(x) & kSign) != 0;
    if (y == kInf || y == -kInf) {
        if (ax == 1.0) {
            return 1.0;
        }
        return (ax < 1.0) == (y < 0.0) ? kInf : 0.0;
    }
    const IntegerKind kind = integerKind(y);
    const bool oddY = kind == IntegerKind::Odd;
    if (ax == 0.0 || ax == kInf) {
        // 0^y and inf^y: 0 or inf, negative only for a negative base and odd y.
        const bool toInfinity = (ax == 0.0) == (y < 0.0);
        return withSign(toInfinity ? kInf : 0.0, negativeX && oddY);
    }
    if (negativeX && kind == IntegerKind::None) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const bool negative = negativeX && oddY;
    double lh;
    double ll;
    logParts(ax, lh, ll);
    // y ln|x| = zh + zl. A product far outside exp's range is settled first,
    // which also keeps the split in twoProduct from overflowing.
    const double z = y * lh;
    if (z > 710.0) {
        return withSign(kInf, negative);
    }
    if (z < -746.0) {
        return withSign(0.0, negative);
    }
    double zh;
    double zl;
    twoProduct(y, lh, zh, zl);
    zl = zl + y * ll;
    if (!expInFastRange(zh)) {
        return withSign(expEdge(zh, zl), negative);
    }
    double hi;
    double lo;
    std::uint64_t k;
    expReduced(zh, zl, hi, lo, k);
    return withSign((hi + lo) * powerOfTwo<double>(k), negative);
}

void myExpBatch(const double* x, double* r, std::int32_t n)
{
    std::int32_t i = 0;
    for (; i + 1 < n; i += 2) {
        const Pair v = {x[i], x[i + 1]};
        const auto fast = (v >= -708.0) & (v <= 709.0) & (v != kExpTieArgument);
        if (fast[0] & fast[1]) {
            Pair hi;
            Pair lo;
            UPair k;
            expReduced(v, Pair{}, hi, lo, k);
            const Pair e = (hi + lo) * powerOfTwo<Pair>(k);
            r[i] = e[0];
            r[i + 1] = e[1];
        } else {
            r[i] = myExp(v[0]);
            r[i + 1] = myExp(v[1]);
        }
    }
    if (i < n) {
        r[i] = myExp(x[i]);
    }
}

void myLogBatch(const double* x, double* r, std::int32_t n)
{
    std::int32_t i = 0;
    for (; i + 1 < n; i += 2) {
        const Pair v = {x[i], x[i + 1]};
        const auto fast = (v >= kMinNormal) & (v <= kMaxDouble);
        if (fast[0] & fast[1]) {
            Pair hi;
            Pair lo;
            logReduced(std::bit_cast<UPair>(v), 0x1p52 + 1023.0, hi, lo);
            const Pair l = hi + lo;
            r[i] = l[0];
            r[i + 1] = l[1];
        } else {
            r[i] = myLog(v[0]);
            r[i + 1] = myLog(v[1]);
        }
    }
    if (i < n) {
        r[i] = myLog(x[i]);
    }
}

}  // namespace cmmn
