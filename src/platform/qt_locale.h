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
// The symbols of the report's numbers under `locale` (see reportSymbols in
// report_writer.h): the regional ones where the report can hold them.
RegionalSymbols reportSymbolsOf(const QLocale& locale);
RegionalSymbols systemReportSymbols();

// A finite decimal number in `locale`'s notation: surrounding white space,
// a leading sign, digit-group separators, the decimal separator and an
// exponent are accepted. nullopt for anything else, NaN and infinities included.
std::optional<double> parseNumber(const QString& text, const QLocale& locale);

// A number the user typed: where the report writes plain '.' and '-' instead
// of the locale's symbols, the plain notation (parsePlainNumber) is read
// first, so that a number copied from the report means what it says; then,
// and everywhere else only, the locale's notation (parseNumber).
std::optional<double> parseUserNumber(const QString& text, const QLocale& locale);
std::optional<double> parseUserNumber(const QString& text);

}  // namespace platform
