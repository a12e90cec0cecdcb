// The rule by which a chains' figure that strays from the exact posterior
// warns: by more than five of its Monte Carlo errors and by more than 1e-5.
// The chains' figures on the example tables against the exact ones are in
// exact_checks_test.cpp.
#include "engine/exact_comparison.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using engine::ComparedFigure;

struct Case {
    const char* what;
    double exact;
    double chains;
    std::optional<double> mcse;
    bool warns;
    std::optional<double> errors;
};

TEST(ExactComparison, WarnsOnlyBeyondFiveMonteCarloErrorsAndTheFloor)
{
    const Case cases[] = {
        {"an ordinary run", 0.4996, 0.5, 0.0007, false, 0.0004 / 0.0007},
        {"a planted difference of ten errors", 0.5, 0.51, 0.001, true, 10.0},
        {"a planted difference below the exact value", 0.5, 0.494, 0.001, true, -6.0},
        {"within five errors, far above the floor", 0.5, 0.50004, 0.00001, false, 4.0},
        {"exactly five errors is not beyond them", 0.0, 1.25, 0.25, false, 5.0},
        {"beyond five errors, below the floor", 0.5, 0.500008, 0.000001, false, 8.0},
        {"no estimate of the error (an HPD end)", 0.5, 0.6, std::nullopt, false, std::nullopt},
        {"a zero error (draws all tied) leaves only the floor", 0.5, 0.501, 0.0, true, std::nullopt},
        {"a zero error and a difference below the floor", 0.5, 0.500005, 0.0, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::FigureComparison got = engine::compareFigure(ComparedFigure::q975, c.exact, c.chains, c.mcse);
        EXPECT_EQ(got.figure, ComparedFigure::q975);
        EXPECT_EQ(got.exact, c.exact);
        EXPECT_EQ(got.chains, c.chains);
        EXPECT_EQ(got.difference, c.chains - c.exact);
        EXPECT_EQ(got.mcse, c.mcse);
        EXPECT_EQ(got.warns, c.warns);
        ASSERT_EQ(got.errors.has_value(), c.errors.has_value());
        if (c.errors) {
            EXPECT_NEAR(*got.errors, *c.errors, 1e-9);
        }
    }
}

}  // namespace
