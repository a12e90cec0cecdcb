// The user's regional settings taken from Qt's system locale: the symbols for
// printing number texts and the parser for numbers the user types.
#pragma once

#include "platform/number_text.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace platform {

// Decimal separator and minus sign of `locale`; Qt has no per-locale symbols
// for NaN and infinity, so those keep the RegionalSymbols defaults ("NaN", "∞").
RegionalSymbols regionalSymbols(const QLocale& locale);
RegionalSymbols systemRegionalSymbols();

// A finite decimal number in `locale`'s notation: surrounding white space,
// a leading sign, digit-group separators, the decimal separator and an
// exponent are accepted. nullopt for anything else, NaN and infinities included.
std::optional<double> parseNumber(const QString& text, const QLocale& locale);
std::optional<double> parseUserNumber(const QString& text);

}  // namespace platform
