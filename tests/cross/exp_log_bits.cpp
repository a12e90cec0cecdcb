// Writes the bits of the engine's exp, log and pow on 10^6 arguments each to
// a file, so that the Linux and the Windows builds can be compared byte for
// byte (scripts/exp-log-wine.sh), and says how often the platform's C library
// rounds differently. Exits non-zero if a batch lane differs from its single
// call.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "numerics/exp_log.h"

namespace {

std::uint64_t state = 20261220;

double uniform()
{
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11) * 0x1p-53;
}

// Positive doubles spread log-uniformly over [2^lo, 2^hi).
double logUniform(int lo, int hi)
{
    const int e = lo + static_cast<int>(uniform() * (hi - lo));
    return std::ldexp(1.0 + uniform(), e);
}

bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: exp_log_bits OUTPUT\n");
        return 2;
    }
    const int n = 1000000;
    std::vector<double> xe(n), xl(n), px(n), py(n);
    for (int i = 0; i < n; ++i) {
        xe[i] = i % 2 == 0 ? uniform() * 1460.0 - 748.0 : -uniform() * 60.0;
        xl[i] = i % 2 == 0 ? logUniform(-1074, 1024) : uniform() + 0x1p-54;
        px[i] = 1.0 - uniform();
        py[i] = i % 2 == 0 ? 1.0 / (1.0 - uniform()) : -uniform();
    }
    std::vector<double> e(n), l(n), p(n), eb(n), lb(n);
    long libraryExp = 0;
    long libraryLog = 0;
    long libraryPow = 0;
    for (int i = 0; i < n; ++i) {
        e[i] = cmmn::myExp(xe[i]);
        l[i] = cmmn::myLog(xl[i]);
        p[i] = cmmn::myPow(px[i], py[i]);
        libraryExp += !same(e[i], std::exp(xe[i]));
        libraryLog += !same(l[i], std::log(xl[i]));
        libraryPow += !same(p[i], std::pow(px[i], py[i]));
    }
    cmmn::myExpBatch(xe.data(), eb.data(), n);
    cmmn::myLogBatch(xl.data(), lb.data(), n);
    long laneDiffers = 0;
    for (int i = 0; i < n; ++i)
        laneDiffers += !same(e[i], eb[i]) + !same(l[i], lb[i]);

    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 2;
    }
    const bool written = std::fwrite(e.data(), sizeof(double), n, out) == static_cast<std::size_t>(n) &&
                         std::fwrite(l.data(), sizeof(double), n, out) == static_cast<std::size_t>(n) &&
                         std::fwrite(p.data(), sizeof(double), n, out) == static_cast<std::size_t>(n);
    if (std::fclose(out) != 0 || !written) {
        std::perror(argv[1]);
        return 2;
    }
    std::printf("C library differs from the engine's: exp %ld, log %ld, pow %ld of %d each\n", libraryExp,
                libraryLog, libraryPow, n);
    std::printf("batch lanes differing from single calls: %ld\n", laneDiffers);
    return laneDiffers == 0 ? 0 : 1;
}
