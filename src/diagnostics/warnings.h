// What the diagnostics warn about, as kinds with their figures: the words
// belong to the front ends (the core holds no user text).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace diagnostics {

// Limits of Vehtari et al. (2021): R-hat below 1.01 and bulk- and tail-ESS
// of at least 100 per chain for four chains. Acceptance rates of a
// random-walk Metropolis chain in one dimension are best near 0.44 (Roberts,
// Gelman and Gilks 1997); outside [0.15, 0.6] the chain moves too rarely or
// in steps too small.
inline constexpr double kRhatLimit = 1.01;
inline constexpr double kEssMinimum = 400.0;
inline constexpr double kAcceptanceLow = 0.15;
inline constexpr double kAcceptanceHigh = 0.6;

// The chi-square distribution of G2 is an approximation for large expected
// counts. Cochran's rule (Biometrics 10, 1954) for tests on tables: at most
// 20% of the cells with an expected count below 5, and none below 1.
inline constexpr double kSmallExpectedCount = 5.0;
inline constexpr double kSmallExpectedShare = 0.2;
inline constexpr double kLeastExpectedCount = 1.0;

enum class WarningKind {
    RhatHigh,               // value: R-hat, limit: kRhatLimit
    BulkEssLow,             // value: bulk-ESS, limit: kEssMinimum
    TailEssLow,             // value: tail-ESS, limit: kEssMinimum
    AcceptanceOutOfRange,   // value: the chain's rate, limit: the bound it crossed, chain: its number from 1
    ConvergenceUndefined,   // R-hat or ESS undefined: the chains never moved; no figures
    FitAtBoundary,          // value: the ML estimate at a limit of the search, limit: kFitLimit
    ExpectedCountsLow,      // value: share of cells expected below 5, limit: kSmallExpectedShare,
                            // smallest: the smallest expected count
};

// A figure a kind does not have is absent, not a stand-in 0. hasFigures,
// hasChain and hasSmallest say which a kind has, for files that keep a
// place for every field.
struct Warning {
    WarningKind kind;
    std::optional<double> value = std::nullopt;       // all kinds but ConvergenceUndefined
    std::optional<double> limit = std::nullopt;       // all kinds but ConvergenceUndefined
    std::optional<std::int32_t> chain = std::nullopt; // AcceptanceOutOfRange only
    std::optional<double> smallest = std::nullopt;    // ExpectedCountsLow only
};

constexpr bool hasFigures(WarningKind kind) { return kind != WarningKind::ConvergenceUndefined; }
constexpr bool hasChain(WarningKind kind) { return kind == WarningKind::AcceptanceOutOfRange; }
constexpr bool hasSmallest(WarningKind kind) { return kind == WarningKind::ExpectedCountsLow; }

}  // namespace diagnostics
