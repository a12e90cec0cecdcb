#include "platform/qt_locale.h"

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

std::optional<double> parseUserNumber(const QString& text) { return parseNumber(text, QLocale::system()); }

}  // namespace platform
