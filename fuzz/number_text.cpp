// Any double under any regional symbols: the three number formats must not
// crash, the general text must read back as the value rounded to 15
// significant digits, and the fixed text must hold exactly k decimals.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "fuzz_bytes.h"
#include "platform/number_text.h"

namespace {

[[noreturn]] void broken(const char* what, const std::string& text)
{
    std::fprintf(stderr, "broken: %s: \"%s\"\n", what, text.c_str());
    std::abort();
}

using fuzzsupport::Bytes;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Symbols that a reader can tell apart from the digits, from each other and
// from the exponent's letter and plus sign; others are not regional symbols.
bool usable(const std::string& s)
{
    for (char c : s)
        if (isDigit(c) || c == 'E' || c == '+' || c == '\0')
            return false;
    return !s.empty();
}

bool distinct(const std::string& a, const std::string& b)
{
    return a.find(b) == std::string::npos && b.find(a) == std::string::npos;
}

// Takes `symbol` off the front of `rest`.
bool eat(std::string_view& rest, const std::string& symbol)
{
    if (rest.substr(0, symbol.size()) != symbol)
        return false;
    rest.remove_prefix(symbol.size());
    return true;
}

std::string_view digitsOf(std::string_view& rest)
{
    std::size_t n = 0;
    while (n < rest.size() && isDigit(rest[n]))
        ++n;
    std::string_view d = rest.substr(0, n);
    rest.remove_prefix(n);
    return d;
}

// from_chars of a plain decimal text; a value beyond the double range (the
// largest doubles round up at 15 digits) reads as infinity, below it as zero.
double parseDecimal(const std::string& plain, const std::string& shown)
{
    double v = 0;
    const auto res = std::from_chars(plain.data(), plain.data() + plain.size(), v);
    if (res.ptr != plain.data() + plain.size())
        broken("not a number", shown);
    if (res.ec == std::errc::result_out_of_range) {
        const bool negative = plain[0] == '-';
        const std::size_t e = plain.find_first_of("eE");
        const bool large = e == std::string::npos || plain[e + 1] != '-';
        v = large ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -v : v;
    }
    if (res.ec != std::errc())
        broken("not a number", shown);
    return v;
}

// The text with the user's symbols mapped back to "-", "." and "e", parsed by
// from_chars; also reports the number of digits after the separator.
double readBack(const std::string& text, const platform::RegionalSymbols& sym, int& decimals, bool& exponent,
                char* lastDecimal = nullptr)
{
    std::string_view rest(text);
    std::string plain;
    if (eat(rest, sym.minusSign))
        plain += '-';
    const std::string_view whole = digitsOf(rest);
    if (whole.empty())
        broken("no digit before the separator", text);
    plain += whole;
    decimals = 0;
    if (eat(rest, sym.decimalSeparator)) {
        const std::string_view fraction = digitsOf(rest);
        if (fraction.empty())
            broken("a separator without digits after it", text);
        decimals = static_cast<int>(fraction.size());
        if (lastDecimal)
            *lastDecimal = fraction.back();
        plain += '.';
        plain += fraction;
    }
    exponent = false;
    if (!rest.empty() && rest[0] == 'E') {
        rest.remove_prefix(1);
        exponent = true;
        plain += 'e';
        if (eat(rest, sym.minusSign))
            plain += '-';
        else if (!eat(rest, "+"))
            broken("an exponent without its sign", text);
        const std::string_view e = digitsOf(rest);
        if (e.size() < 2)
            broken("fewer than two exponent digits", text);
        plain += e;
    }
    if (!rest.empty())
        broken("text left over", text);
    return parseDecimal(plain, text);
}

// The value rounded to 15 significant digits, as from_chars reads that decimal.
double rounded15(double v, int& exponent10)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    const char* e = std::strchr(buf, 'e');
    exponent10 = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), res.ptr, exponent10);
    return parseDecimal(std::string(buf, res.ptr), buf);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Bytes in(data, size);
    const double value = in.value<double>();
    const std::int64_t integer = in.value<std::int64_t>();
    const int decimals = in.byte() % 21;
    platform::RegionalSymbols sym;
    sym.decimalSeparator = in.text(1, 4);
    sym.minusSign = in.text(1, 4);
    sym.nanSymbol = in.text(1, 4);
    sym.infinitySymbol = in.text(1, 4);

    // Whatever the symbols, nothing may crash.
    const std::string general = platform::formatGeneral(value, sym);
    const std::string fixed = platform::formatFixed(value, decimals, sym);
    const std::string whole = platform::formatInteger(integer, sym);
    if (!usable(sym.decimalSeparator) || !usable(sym.minusSign) || !distinct(sym.decimalSeparator, sym.minusSign))
        return 0;

    int d = 0;
    bool e = false;
    if (platform::formatInteger(integer, sym) != whole)
        broken("integer text differs between calls", whole);
    if (readBack(whole, sym, d, e), d != 0 || e)
        broken("an integer with decimals or exponent", whole);
    {
        std::string_view rest(whole);
        const bool negative = eat(rest, sym.minusSign);
        std::int64_t back = 0;
        std::string plain = (negative ? "-" : "") + std::string(rest);
        std::from_chars(plain.data(), plain.data() + plain.size(), back);
        if (back != integer)
            broken("integer does not read back", whole);
    }

    if (!std::isfinite(value)) {
        const std::string expected = std::isnan(value) ? sym.nanSymbol
                                     : value < 0       ? sym.minusSign + sym.infinitySymbol
                                                       : sym.infinitySymbol;
        if (general != expected || fixed != expected)
            broken("a non-finite value not written as its symbol", general + " / " + fixed);
        return 0;
    }

    int exponent10 = 0;
    const double r15 = rounded15(value, exponent10);
    char lastDecimal = 0;
    const double g = readBack(general, sym, d, e, &lastDecimal);
    if (g != r15 && !(g == 0 && value == 0))
        broken("general text does not read back as the 15-digit value", general);
    if (value != 0 && e != !(exponent10 > -5 && exponent10 < 15))
        broken("general text in the wrong notation", general);
    if (d > 0 && lastDecimal == '0')
        broken("a trailing zero kept", general);

    const double f = readBack(fixed, sym, d, e);
    if (e || d != decimals)
        broken("fixed text without exactly k decimals", fixed);
    const double unit = std::pow(10.0, -decimals);
    const double slack = 0.5 * unit + 4 * std::numeric_limits<double>::epsilon() * std::fabs(r15);
    if (std::isinf(r15) ? f != r15 : !(std::fabs(f - r15) <= slack * (1 + 1e-9)))
        broken("fixed text too far from the value", fixed);
    if (fixed.rfind(sym.minusSign, 0) == 0 && f == 0)
        broken("a minus sign on zero", fixed);
    return 0;
}
