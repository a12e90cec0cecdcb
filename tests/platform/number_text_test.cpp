/*
 * Checks how numbers become text under exchangeable symbols for decimal point, minus, NaN and
 * infinity, and how plain text is read back. The tables state the expected text once, with the
 * default symbols; localized() derives from it what the same value must read under other symbols,
 * and a few written-out German texts check the result without that helper. Random values then go
 * through formatGeneral() and parseBack() to confirm that 15 significant digits survive. The user
 * symbols are shared state, which their test restores at the end.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using platform::formatFixed;
using platform::formatGeneral;
using platform::formatInteger;
using platform::RegionalSymbols;

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

// Only the decimal separator is set here; the other symbols keep their defaults.
RegionalSymbols german()
{
    RegionalSymbols s;
    s.decimalSeparator = ",";
    return s;
}

// Symbols that differ from the defaults everywhere, multi-byte included.
RegionalSymbols exotic()
{
    RegionalSymbols s;
    s.decimalSeparator = "\u066B";  // Arabic decimal separator
    s.minusSign = "\u2212";
    s.nanSymbol = "n. def.";
    s.infinitySymbol = "Inf";
    return s;
}

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty: an empty search text matches at every position and the
// loop would not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size())
        text.replace(pos, from.size(), to);
    return text;
}

// A text under the default symbols as it must read under `s`.
std::string localized(const std::string& plain, const RegionalSymbols& s)
{
    RegionalSymbols d;
    // NaN is returned whole, before the other steps: the point inside "n. def." belongs to the
    // symbol and must not become a decimal separator.
    if (plain == d.nanSymbol)
        return s.nanSymbol;
    std::string t = replaceAll(plain, d.infinitySymbol, s.infinitySymbol);
    // The points are parked as \x01 so that the later replacement of "-" cannot touch a separator,
    // nor the final one a point brought in by the minus sign. In "-2.5E-05" both minus signs are
    // replaced, the exponent's too.
    t = replaceAll(t, ".", "\x01");
    t = replaceAll(t, "-", s.minusSign);
    return replaceAll(t, "\x01", s.decimalSeparator);
}

struct GeneralCase {
    double value;
    const char* text;
};

// Texts have at most 15 significant digits without trailing zeros after the separator. Notation
// follows the decimal exponent after rounding: -4 to 14 is written plainly, anything else with E,
// a sign and at least two exponent digits. Negative zero has no minus sign.
const std::vector<GeneralCase> generalCases = {
    {0.0, "0"},
    {-0.0, "0"},
    {1.0, "1"},
    {-1.0, "-1"},
    {100.0, "100"},
    {0.1, "0.1"},
    {0.5, "0.5"},
    {-1234.5, "-1234.5"},
    {123456.789, "123456.789"},
    {0.1 + 0.2, "0.3"},                       // 0.30000000000000004
    {std::nextafter(0.3, 1.0), "0.3"},        // one ulp above 0.3
    {1.0 / 3.0, "0.333333333333333"},
    {2.0 / 3.0, "0.666666666666667"},
    {-2.0 / 3.0, "-0.666666666666667"},
    {0.0001, "0.0001"},                       // e = -4: still plain
    {0.00012345, "0.00012345"},
    {1e-5, "1E-05"},                          // e = -5: E notation
    {2.5e-5, "2.5E-05"},
    {-2.5e-5, "-2.5E-05"},
    {1e14, "100000000000000"},                // e = 14: plain
    {999999999999999.0, "999999999999999"},
    {999999999999999.9, "1E+15"},             // the rounded value's exponent counts
    {1e15, "1E+15"},
    {123456789012345678.0, "1.23456789012346E+17"},
    {-123456789012345678.0, "-1.23456789012346E+17"},
    {1000000000000025.0, "1.00000000000002E+15"},  // exact tie: to even on the binary value
    {1e100, "1E+100"},
    {1.5e-300, "1.5E-300"},
    {5e-324, "4.94065645841247E-324"},
    {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
    {nan, "NaN"},
    {inf, "\u221E"},
    {-inf, "-\u221E"},
};

TEST(FormatGeneral, TableUnderDefaultAndOtherSymbols)
{
    for (const GeneralCase& c : generalCases) {
        EXPECT_EQ(formatGeneral(c.value, RegionalSymbols{}), c.text) << "value " << c.value;
        EXPECT_EQ(formatGeneral(c.value, german()), localized(c.text, german())) << "value " << c.value;
        EXPECT_EQ(formatGeneral(c.value, exotic()), localized(c.text, exotic())) << "value " << c.value;
    }
}

// Written-out texts, so that an error in localized() cannot hide one in the formatter.
TEST(FormatGeneral, GermanLiterals)
{
    EXPECT_EQ(formatGeneral(-0.5, german()), "-0,5");
    EXPECT_EQ(formatGeneral(2.5e-5, german()), "2,5E-05");
    EXPECT_EQ(formatGeneral(123456789012345678.0, german()), "1,23456789012346E+17");
    EXPECT_EQ(formatGeneral(42.0, german()), "42");
}

TEST(FormatGeneral, RoundingCanMoveTheValueIntoPlainNotation)
{
    // Just below 1e-4 with 17 nines: rounds to 1.00000000000000E-4, e = -4.
    EXPECT_EQ(formatGeneral(0.000099999999999999995, RegionalSymbols{}), "0.0001");
    // Just below 1e-5 rounds to 1e-5 and stays in E notation.
    EXPECT_EQ(formatGeneral(0.0000099999999999999995, RegionalSymbols{}), "1E-05");
}

struct FixedCase {
    double value;
    int decimals;
    const char* text;
};

// Two roundings in a row: first to 15 significant digits, then half away from zero at the
// requested decimal. 2.675 is stored slightly below its half, the first step makes it
// 2.67500000000000, and the second gives 2.68. Places beyond the 15 digits are filled with zeros,
// so 123456789012345678 becomes 123456789012346000.
const std::vector<FixedCase> fixedCases = {
    {1.0 / 64.0, 5, "0.01563"},   // exactly halfway: away from zero, not to even
    {-1.0 / 64.0, 5, "-0.01563"},
    {1.0 / 64.0, 4, "0.0156"},
    {0.125, 2, "0.13"},
    {-0.125, 2, "-0.13"},
    {0.5, 0, "1"},
    {1.5, 0, "2"},
    {2.5, 0, "3"},
    {-0.5, 0, "-1"},
    {2.675, 2, "2.68"},           // binary value below the half, 15-digit value on it
    {1.005, 2, "1.01"},
    {0.045, 2, "0.05"},
    {4.35, 1, "4.4"},
    {9.9995, 3, "10.000"},        // carry into a new leading digit
    {0.9999996, 6, "1.000000"},
    {123456.789, 3, "123456.789"},
    {-2.5, 3, "-2.500"},
    {3.0, 5, "3.00000"},
    {0.0, 5, "0.00000"},
    {-0.0, 5, "0.00000"},
    {-0.0004, 3, "0.000"},        // rounds to zero: no minus sign
    {-0.0005, 3, "-0.001"},
    {0.0005, 3, "0.001"},
    {0.00049999, 3, "0.000"},
    {0.006, 2, "0.01"},           // first digit is the rounding digit
    {0.004, 2, "0.00"},
    {0.00499999999999999, 2, "0.00"},
    {1e-20, 5, "0.00000"},
    {-1e-20, 5, "0.00000"},
    {0.1 + 0.2, 17, "0.30000000000000000"},  // 15 digits first, then padded
    {1e20, 2, "100000000000000000000.00"},
    {123456789012345678.0, 0, "123456789012346000"},
    {-7.0, 0, "-7"},
    {nan, 5, "NaN"},
    {inf, 3, "\u221E"},
    {-inf, 3, "-\u221E"},
};

TEST(FormatFixed, TableUnderDefaultAndOtherSymbols)
{
    for (const FixedCase& c : fixedCases) {
        EXPECT_EQ(formatFixed(c.value, c.decimals, RegionalSymbols{}), c.text)
            << "value " << c.value << " decimals " << c.decimals;
        EXPECT_EQ(formatFixed(c.value, c.decimals, german()), localized(c.text, german()))
            << "value " << c.value << " decimals " << c.decimals;
        EXPECT_EQ(formatFixed(c.value, c.decimals, exotic()), localized(c.text, exotic()))
            << "value " << c.value << " decimals " << c.decimals;
    }
}

TEST(FormatFixed, GermanLiterals)
{
    EXPECT_EQ(formatFixed(1.0 / 64.0, 5, german()), "0,01563");
    EXPECT_EQ(formatFixed(-0.125, 2, german()), "-0,13");
    EXPECT_EQ(formatFixed(-0.0004, 3, german()), "0,000");
}

TEST(FormatInteger, Table)
{
    const struct {
        std::int64_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {-7, "-7"},
        {12000, "12000"},  // no grouping
        {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
        {std::numeric_limits<std::int32_t>::max(), "2147483647"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
        {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatInteger(c.value, RegionalSymbols{}), c.text);
        EXPECT_EQ(platform::plainInteger(c.value), c.text);
        EXPECT_EQ(formatInteger(c.value, exotic()), localized(c.text, exotic()));
    }
}

double roundedTo15Digits(double v)
{
    char buf[64];
    // Precision 14 counts the digits after the point, which with the leading digit makes 15.
    // to_chars() writes no terminating zero, so res.ptr marks the end for from_chars().
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    double back = 0;
    std::from_chars(buf, res.ptr, back);
    return back;
}

double parseBack(std::string text, const RegionalSymbols& s)
{
    text = replaceAll(text, s.decimalSeparator, ".");
    text = replaceAll(text, s.minusSign, "-");
    // Starting from NaN makes a failed parse unequal to whatever the caller expects.
    double back = std::numeric_limits<double>::quiet_NaN();
    const auto res = std::from_chars(text.data(), text.data() + text.size(), back);
    EXPECT_EQ(res.ec, std::errc{}) << text;
    EXPECT_EQ(res.ptr, text.data() + text.size()) << text;
    return back;
}

TEST(FormatGeneral, RoundTripsToTheValueRoundedTo15Digits)
{
    std::mt19937_64 rng(20261220);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> decade(-30, 30);
    const RegionalSymbols symbolSets[] = {RegionalSymbols{}, german(), exotic()};
    for (int i = 0; i < 30000; ++i) {
        double v = 0;
        if (i % 2 == 0) {
            // Any finite bit pattern: all exponents, subnormals included.
            const std::uint64_t bits = rng();
            // Copying the bytes turns the bits into a double without breaking the aliasing rules.
            // About one pattern in 2048 has all exponent bits set, which means infinity or NaN,
            // and is skipped.
            std::memcpy(&v, &bits, sizeof v);
            if (!std::isfinite(v))
                continue;
        } else {
            v = unit(rng) * std::pow(10.0, decade(rng));
        }
        // i % 2 picks the kind of value and i % 3 the symbols; 2 and 3 have no common factor, so
        // both kinds meet all three sets.
        const RegionalSymbols& s = symbolSets[i % 3];
        const std::string text = formatGeneral(v, s);
        // Equality can be exact because both sides parse the same 15-digit decimal.
        const double expected = roundedTo15Digits(v);
        ASSERT_EQ(parseBack(text, s), expected) << text;
        // Trailing zeros are dropped: digits after a separator never end in 0.
        const std::string mantissa = text.substr(0, text.find('E'));
        // Without a separator a last 0 is a proper digit, as in "100". The exponent is cut off
        // first because "1.5E-300" also ends in 0.
        if (mantissa.find(s.decimalSeparator) != std::string::npos) {
            ASSERT_NE(mantissa.back(), '0') << text;
        }
    }
}

// The first checks need the defaults still in place in this process, and the last line puts them
// back for the tests that follow.
TEST(UserSymbols, DefaultsUntilSetThenTheStoredSymbols)
{
    const RegionalSymbols before = platform::userSymbols();
    EXPECT_EQ(before.decimalSeparator, ".");
    EXPECT_EQ(before.minusSign, "-");
    platform::setUserSymbols(exotic());
    EXPECT_EQ(platform::userSymbols().decimalSeparator, exotic().decimalSeparator);
    EXPECT_EQ(platform::userSymbols().minusSign, exotic().minusSign);
    EXPECT_EQ(platform::userSymbols().nanSymbol, exotic().nanSymbol);
    EXPECT_EQ(platform::userSymbols().infinitySymbol, exotic().infinitySymbol);
    platform::setUserSymbols(before);
}

}  // namespace

namespace {

// The notation the report writes with plain symbols, read without any locale.
TEST(ParsePlainNumber, DigitsPointAndExponentOnly)
{
    // The whole text must be a number: blanks around it, a leading plus and a missing digit on one
    // side of the point are accepted, while a leftover such as the e of "1e" or a value beyond the
    // range of double gives no value. The last literal is split because a hex escape would
    // otherwise swallow the "1".
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"0.005", 0.005},      {" \t+1.5e-3 ", 0.0015}, {"-2E+05", -2e5},     {".5", 0.5},
        {"5.", 5.0},           {"-0", -0.0},            {"1.79769313486231E+308", 1.79769313486231e308},
        {"", std::nullopt},    {"-", std::nullopt},     {".", std::nullopt},   {"+-1", std::nullopt},
        {"--1", std::nullopt}, {"1,5", std::nullopt},   {"1.234.5", std::nullopt}, {"1e", std::nullopt},
        {"1e+", std::nullopt}, {"0x10", std::nullopt},  {"inf", std::nullopt}, {"nan", std::nullopt},
        {"1e400", std::nullopt}, {"1 000", std::nullopt}, {"\xE2\x88\x92" "1", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::parsePlainNumber(c.text), c.value) << '"' << c.text << '"';
    // What formatGeneral writes with the plain symbols reads back as the
    // value rounded to 15 digits.
    for (double v : {0.005, -1.0 / 3.0, 6.02214076e23, -1.5e-300, 123456.789})
        EXPECT_EQ(platform::parsePlainNumber(platform::formatGeneral(v, RegionalSymbols{})),
                  std::stod(platform::formatGeneral(v, RegionalSymbols{})))
            << v;
}

}  // namespace
