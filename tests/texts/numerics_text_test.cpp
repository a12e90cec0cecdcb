// The sentences of the numerical units' failures, made from what the real
// failures carry, in the plain and in a regional notation.
#include "texts/numerics_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "numerics/root_finders.h"
#include "random/rnp2to191.h"

namespace {

// Provokes real failures in the random generator and the root finder, and words them from the
// values the exceptions carry. This helper does so for gamma and returns "no failure" if the call
// succeeds, a text no case expects, so a parameter pair that is wrongly accepted fails the
// comparison. Beta and Bisection have try blocks of their own.
std::string sentenceOfGamma(double a, double b, const platform::RegionalSymbols& symbols)
{
    rnp2to191::RNP2to191 g;
    try {
        g.gamma(a, b);
    } catch (const rnp2to191::InvalidParameterError& e) {
        return texts::invalidParameterText(e.a, e.b, symbols);
    }
    return "no failure";
}

TEST(NumericsText, InvalidGammaParametersNamedWithTheirValues)
{
    const platform::RegionalSymbols plain;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Very small and very large values switch to an exponent with a capital E, a sign and at least
    // two digits: 1e-5 reads 1E-05. NaN needs its own row because it compares false with
    // everything, so a plain "a <= 0" check would let it pass.
    const struct {
        double a, b;
        const char* message;
    } cases[] = {
        {-1.0, 2.0, "Invalid parameter value error...a = -1   b = 2"},
        {0.0, 1.0, "Invalid parameter value error...a = 0   b = 1"},
        {0.5, 0.0, "Invalid parameter value error...a = 0.5   b = 0"},
        {2.5, -0.125, "Invalid parameter value error...a = 2.5   b = -0.125"},
        {1e-5, -3e20, "Invalid parameter value error...a = 1E-05   b = -3E+20"},
        {nan, 1.0, "Invalid parameter value error...a = NaN   b = 1"},
        {std::numeric_limits<double>::infinity(), 1.0, "Invalid parameter value error...a = \u221E   b = 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sentenceOfGamma(c.a, c.b, plain), c.message);
}

TEST(NumericsText, InvalidBetaParametersNamedThroughGamma)
{
    const platform::RegionalSymbols plain;
    rnp2to191::RNP2to191 g;
    // The message shows the gamma parameters, not beta's own: beta(2.0, -1.0) reports a = -1 and b
    // = 1, so its second argument has arrived as gamma's a.
    const struct {
        double a, b;
        const char* message;
    } cases[] = {
        {0.0, 2.0, "Invalid parameter value error...a = 0   b = 1"},
        {2.0, -1.0, "Invalid parameter value error...a = -1   b = 1"},
    };
    for (const auto& c : cases) {
        try {
            g.beta(c.a, c.b);
            // Reached only if beta returns; without it, a missing exception would pass unnoticed.
            ADD_FAILURE() << "beta(" << c.a << ", " << c.b << ") returned";
        } catch (const rnp2to191::InvalidParameterError& e) {
            EXPECT_EQ(texts::invalidParameterText(e.a, e.b, plain), c.message);
        }
    }
}

TEST(NumericsText, ParametersFollowTheRegionalSymbols)
{
    platform::RegionalSymbols german;
    german.decimalSeparator = ",";
    german.minusSign = "\u2212";
    EXPECT_EQ(sentenceOfGamma(-2.5, 0.125, german), "Invalid parameter value error...a = \u22122,5   b = 0,125");
}

TEST(NumericsText, BracketThatDoesNotStraddle)
{
    // Keeps this text if Bisection returns or throws nothing, so the comparison at the end fails.
    std::string sentence = "no failure";
    double root = 0.0;
    try {
        calcC::Bisection([](double x) { return x; }, 1.0, 5.0, 1.0, 2.0, root, 1e-12);
    } catch (const calcC::BracketError&) {
        sentence = texts::bracketErrorText();
    }
    EXPECT_EQ(sentence, "上限と下限の組み合わせが不適切です。");
}

}  // namespace
