#pragma once

// The series part of normal_0_to_z for 0 < z <= 6.8, written once for any
// width of double vector: the two-double lanes of the baseline batch
// (normal_batch.cpp) and the four-double lanes of the AVX2 one
// (normal_series_wide.cpp). Every lane runs exactly the scalar loop's
// operations in its order; packed IEEE +, -, * and / round each lane as the
// scalar instructions do, so any width gives the scalar call's bits.
//
// The loop is forced inline so that it takes the vector instructions of the
// function it is expanded in: the wide file expands it inside a function
// compiled for AVX2, which the rest of the program never calls unless the
// processor has it.

#include <cstdint>

namespace cmmn::detail {

// Whether any lane of the mask is set.
template <class Mask>
[[gnu::always_inline]] inline bool anyLane(const Mask& m)
{
    constexpr int lanes = sizeof(Mask) / sizeof(m[0]);
    auto any = m[0];
    for (int i = 1; i < lanes; ++i) {
        any |= m[i];
    }
    return any != 0;
}

// S[v] = the Kerridge-Cook sums of the lanes of z[v] that inSeries marks,
// v < vectors <= maxVectors; the other lanes of S keep whatever the loop
// left in them. n is the same in every lane at every pass; a lane whose sum
// has stopped changing keeps that sum while the others go on.
template <class Vec, std::int32_t maxVectors>
[[gnu::always_inline]] inline void seriesSumsOf(const Vec* z, const decltype(Vec{} == Vec{})* inSeries, Vec* S,
                                                std::int32_t vectors)
{
    using Mask = decltype(Vec{} == Vec{});
    Vec u[maxVectors];
    Vec A[maxVectors];
    Vec B[maxVectors];
    Mask active[maxVectors];
    std::int32_t running[maxVectors];  // the vectors with a lane still summing
    std::int32_t count = 0;
    for (std::int32_t v = 0; v < vectors; ++v) {
        u[v] = z[v] * 0.25 * z[v];
        A[v] = u[v];
        B[v] = (u[v] - 1.0) * u[v] * 0.5;
        S[v] = B[v] / 3.0 + 1.0;
        active[v] = inSeries[v];
        if (anyLane(active[v])) {
            running[count++] = v;
        }
    }
    int n = 3;
    while (count > 0) {
        const double n1 = n;
        const double n2 = n + 1;
        const double n3 = n + 2;
        n += 2;
        std::int32_t kept = 0;
        for (std::int32_t j = 0; j < count; ++j) {
            const std::int32_t v = running[j];
            A[v] = (B[v] - A[v]) * u[v] / n1;
            B[v] = (A[v] - B[v]) * u[v] / n2;
            const Vec next = B[v] / n3 + S[v];
            active[v] = active[v] & (next != S[v]);
            // A bitwise select: the compiler turns `active ? next : S` into
            // a branch per lane, which mispredicts whenever a lane finishes.
            S[v] = reinterpret_cast<Vec>((reinterpret_cast<Mask>(next) & active[v])
                                         | (reinterpret_cast<Mask>(S[v]) & ~active[v]));
            if (anyLane(active[v])) {
                running[kept++] = v;
            }
        }
        count = kept;
    }
}

}  // namespace cmmn::detail
