// Numbers as the report and the labels write them under the plain notation
// ('.' and '-'), formed here with std::to_chars so that a test's expected
// text does not come from the formatting code it checks.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

namespace testsupport {

// `decimals` decimals of a value that does not lie within reach of a half
// (where the program's rounding of halves away from zero would matter and
// to_chars' rounding of the binary value might differ).
inline std::string plainFixed(double v, int decimals)
{
    const double frac = std::fmod(std::fabs(v) * std::pow(10.0, decimals), 1.0);
    EXPECT_GT(std::fabs(frac - 0.5), 1e-6) << v << " lies too near a half for this check";
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals).ptr);
}

// Fifteen significant digits, trailing zeros dropped, for a value whose
// general format is plain decimal notation.
inline std::string plainGeneral(double v)
{
    char buf[64];
    const std::string text(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15).ptr);
    EXPECT_EQ(text.find('e'), std::string::npos) << text << " is not in plain notation";
    return text;
}

}  // namespace testsupport
