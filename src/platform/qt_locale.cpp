/*
 * Takes number symbols from a QLocale and reads typed numbers back. The report variants pass the
 * regional symbols through reportSymbols, and parseUserNumber compares the two sets to decide
 * whether the plain notation is tried before the locale's.
 */
#include "platform/qt_locale.h"

#include "platform/report_writer.h"

#include <cmath>

namespace platform {

RegionalSymbols regionalSymbols(const QLocale& locale)
{
    RegionalSymbols symbols;
    symbols.decimalSeparator = locale.decimalPoint().toStdString();
    symbols.minusSign = locale.negativeSign().toStdString();
    return symbols;
}

RegionalSymbols systemRegionalSymbols() { return regionalSymbols(QLocale::system()); }

RegionalSymbols reportSymbolsOf(const QLocale& locale) { return reportSymbols(regionalSymbols(locale)); }

RegionalSymbols systemReportSymbols() { return reportSymbolsOf(QLocale::system()); }

std::optional<double> parseNumber(const QString& text, const QLocale& locale)
{
    QLocale reader(locale);
    // Accept grouping and exponents written with or without leading zeros,
    // whatever the locale's own options for printing say.
    reader.setNumberOptions(QLocale::DefaultNumberOptions);
    bool ok = false;
    const double value = reader.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> parseUserNumber(const QString& text, const QLocale& locale)
{
    const RegionalSymbols regional = regionalSymbols(locale);
    const RegionalSymbols report = reportSymbols(regional);
    // Take a locale with ',' and U+2212: the report uses '.' and '-', so "1.5" is read as plain
    // 1.5, while "1,5" fails there and goes to parseNumber. Where the symbols agree, '.' may be a
    // group separator and plain reading is skipped.
    if (report.decimalSeparator != regional.decimalSeparator || report.minusSign != regional.minusSign) {
        if (std::optional<double> plain = parsePlainNumber(text.toStdString()))
            return plain;
    }
    return parseNumber(text, locale);
}

std::optional<double> parseUserNumber(const QString& text) { return parseUserNumber(text, QLocale::system()); }

}  // namespace platform
