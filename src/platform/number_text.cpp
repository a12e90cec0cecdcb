#include "platform/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

RegionalSymbols& symbolsOfUser()
{
    static RegionalSymbols symbols;
    return symbols;
}

// |value| rounded to 15 significant digits: the digits (no point) and the
// decimal exponent of the rounded value, so that |value| ~ d.dddd x 10^exponent.
// to_chars rounds the exact binary value correctly (ties to even).
struct Digits15 {
    std::string digits;
    int exponent = 0;
};

Digits15 roundTo15(double value)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    // text is "d.ddddddddddddddde[+-]XX"
    const std::size_t e = text.find('e');
    Digits15 out;
    out.digits.reserve(15);
    out.digits += text[0];
    out.digits.append(text.substr(2, e - 2));
    int exponent = 0;
    const char* first = text.data() + e + 1;
    if (*first == '+')
        ++first;
    std::from_chars(first, text.data() + text.size(), exponent);
    out.exponent = exponent;
    return out;
}

// The text of a NaN or an infinity, or empty for a finite value.
std::string nonFiniteText(double value, const RegionalSymbols& symbols)
{
    if (std::isnan(value))
        return symbols.nanSymbol;
    if (std::isinf(value))
        return value < 0 ? symbols.minusSign + symbols.infinitySymbol : symbols.infinitySymbol;
    return {};
}

// Adds one unit in the last place of a string of decimal digits.
void incrementDigits(std::string& digits)
{
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

}  // namespace

const RegionalSymbols& userSymbols() { return symbolsOfUser(); }

void setUserSymbols(const RegionalSymbols& symbols) { symbolsOfUser() = symbols; }

std::string formatInteger(std::int64_t value, const RegionalSymbols& symbols)
{
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    if (value < 0)
        return symbols.minusSign + std::string(buf + 1, res.ptr);
    return std::string(buf, res.ptr);
}

std::string plainInteger(std::int64_t value) { return formatInteger(value, RegionalSymbols{}); }

std::string formatFixed(double value, int decimals, const RegionalSymbols& symbols)
{
    if (!std::isfinite(value))
        return nonFiniteText(value, symbols);
    if (decimals < 0)
        decimals = 0;
    const Digits15 d = roundTo15(value);
    // The rounded value times 10^decimals as an integer digit string: digit i
    // of d.digits weighs 10^(exponent - i), so the first `kept` digits are at
    // or above 10^-decimals.
    const long kept = static_cast<long>(d.exponent) + decimals + 1;
    std::string scaled;
    if (kept >= static_cast<long>(d.digits.size())) {
        scaled = d.digits;
        scaled.append(static_cast<std::size_t>(kept) - d.digits.size(), '0');
    } else if (kept >= 0) {
        scaled = d.digits.substr(0, static_cast<std::size_t>(kept));
        // Halves away from zero: the first dropped digit decides alone.
        if (d.digits[static_cast<std::size_t>(kept)] >= '5')
            incrementDigits(scaled);
    }
    // kept < 0: below half a unit of the last decimal, rounds to zero.
    const std::size_t width = static_cast<std::size_t>(decimals) + 1;
    if (scaled.size() < width)
        scaled.insert(0, width - scaled.size(), '0');
    const bool isZero = scaled.find_first_not_of('0') == std::string::npos;

    std::string out;
    if (value < 0 && !isZero)
        out = symbols.minusSign;
    const std::size_t intDigits = scaled.size() - static_cast<std::size_t>(decimals);
    out.append(scaled, 0, intDigits);
    if (decimals > 0) {
        out += symbols.decimalSeparator;
        out.append(scaled, intDigits, std::string::npos);
    }
    return out;
}

std::string formatGeneral(double value, const RegionalSymbols& symbols)
{
    if (!std::isfinite(value))
        return nonFiniteText(value, symbols);
    if (value == 0)
        return "0";  // -0 included
    Digits15 d = roundTo15(value);
    const std::size_t last = d.digits.find_last_not_of('0');
    d.digits.erase(last + 1);
    const int e = d.exponent;
    const std::size_t n = d.digits.size();

    std::string out;
    if (value < 0)
        out = symbols.minusSign;
    if (e > -5 && e < 15) {
        if (e >= 0) {
            const std::size_t intDigits = static_cast<std::size_t>(e) + 1;
            if (n <= intDigits) {
                out += d.digits;
                out.append(intDigits - n, '0');
            } else {
                out.append(d.digits, 0, intDigits);
                out += symbols.decimalSeparator;
                out.append(d.digits, intDigits, std::string::npos);
            }
        } else {
            out += '0';
            out += symbols.decimalSeparator;
            out.append(static_cast<std::size_t>(-e - 1), '0');
            out += d.digits;
        }
        return out;
    }
    out += d.digits[0];
    if (n > 1) {
        out += symbols.decimalSeparator;
        out.append(d.digits, 1, std::string::npos);
    }
    out += 'E';
    out += e < 0 ? symbols.minusSign : std::string("+");
    const int ae = std::abs(e);
    if (ae < 10)
        out += '0';
    char buf[8];
    const auto res = std::to_chars(buf, buf + sizeof buf, ae);
    out.append(buf, res.ptr);
    return out;
}

std::optional<double> parsePlainNumber(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // from_chars takes a leading '-' but not '+', and it would also take
    // "inf" and "nan", which the form check below rules out.
    std::string_view number = text;
    if (!number.empty() && number.front() == '+')
        number.remove_prefix(1);
    std::size_t i = number.empty() || number.front() != '-' ? 0 : 1;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < number.size() && number[i] >= '0' && number[i] <= '9')
            ++i;
        return i - from;
    };
    std::size_t mantissaDigits = digits();
    if (i < number.size() && number[i] == '.') {
        ++i;
        mantissaDigits += digits();
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        if (i < number.size() && (number[i] == '+' || number[i] == '-'))
            ++i;
        if (digits() == 0)
            return std::nullopt;
    }
    if (i != number.size() || (text.front() == '+' && number.front() == '-'))
        return std::nullopt;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace platform
