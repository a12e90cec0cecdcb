// Number texts under the user's regional settings.
//
// The digits come from std::to_chars (exact, locale-free) and all decimal
// rounding is done on the digit string, so the output never depends on the
// C locale that QApplication switches to the user's one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The regional symbols a number text needs; filled from the user's settings
// by the GUI layer (qt_locale.h), plain defaults otherwise. All UTF-8.
struct RegionalSymbols {
    std::string decimalSeparator = ".";
    std::string minusSign = "-";
    std::string nanSymbol = "NaN";
    std::string infinitySymbol = "\u221E";  // "∞"
};

// The symbols the program writes the report's numbers with: set once at
// start-up on the GUI thread (before any worker thread exists), read
// everywhere afterwards. The regional ones, unless the report's encoding
// cannot hold them (reportSymbols in report_writer.h).
const RegionalSymbols& userSymbols();
void setUserSymbols(const RegionalSymbols& symbols);

// Decimal digits, leading minus for negative values, no grouping.
std::string formatInteger(std::int64_t value, const RegionalSymbols& symbols);

// formatInteger with the plain symbols ('-', ASCII digits): for the whole
// numbers of messages and files that never follow the user's settings.
std::string plainInteger(std::int64_t value);

// Rounded to 15 significant digits, then to exactly `decimals` decimals with
// halves away from zero; a negative value that rounds to zero loses its sign.
std::string formatFixed(double value, int decimals, const RegionalSymbols& symbols);

// 15 significant digits, trailing zeros dropped; E notation with at least two
// exponent digits outside -5 < exponent < 15.
std::string formatGeneral(double value, const RegionalSymbols& symbols);

// The plain notation that formatGeneral writes with the default symbols:
// optional surrounding white space and sign, decimal digits with '.' as the
// decimal point, an optional exponent ('E' or 'e'); no digit grouping. A
// finite value, or nothing for any other text (NaN, infinities and values
// beyond the double range included).
std::optional<double> parsePlainNumber(std::string_view text);

}  // namespace platform
