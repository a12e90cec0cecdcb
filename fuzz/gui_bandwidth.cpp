// Arbitrary text typed as a bandwidth, read under a few regional settings:
// no crash, and a number that is accepted is finite. A positive value printed
// the way the locale prints it must be read back as the same value, and a
// number the program writes (in the report or the box) reads back in the box.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <QLocale>
#include <QString>

#include "platform/qt_locale.h"

namespace {

const QLocale& localeNumber(unsigned which)
{
    static const QLocale locales[] = {
        QLocale::c(),
        QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::French, QLocale::France),
        QLocale(QLocale::Japanese, QLocale::Japan),
        QLocale(QLocale::Arabic, QLocale::Egypt),
        QLocale(QLocale::Hindi, QLocale::India),
        QLocale(QLocale::Swedish, QLocale::Sweden),
        QLocale(QLocale::Persian, QLocale::Iran),
        QLocale(QLocale::Slovenian, QLocale::Slovenia),
    };
    return locales[which % (sizeof locales / sizeof locales[0])];
}

[[noreturn]] void broken(const char* what, const QString& text)
{
    std::fprintf(stderr, "broken: %s: \"%s\"\n", what, text.toUtf8().constData());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QLocale& locale = localeNumber(data[0]);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1),
                                           static_cast<qsizetype>(size - 1));
    if (auto value = platform::parseNumber(text, locale); value && !std::isfinite(*value))
        broken("a number that is not finite", text);
    if (auto value = platform::parseUserNumber(text); value && !std::isfinite(*value))
        broken("a number that is not finite", text);
    if (auto value = platform::parseUserNumber(text, locale); value && !std::isfinite(*value))
        broken("a number that is not finite", text);

    // A bandwidth is positive. Qt 6.4 cannot read back the multi-character
    // exponent marks of some locales (Arabic: "اس"), so the exponent form is
    // only checked where that mark is one character.
    if (size >= 9) {
        double v;
        std::memcpy(&v, data + 1, sizeof v);
        v = std::fabs(v);
        if (std::isfinite(v)) {
            for (char format : {'f', 'g', 'e'}) {
                if (format != 'f' && locale.exponential().size() != 1)
                    continue;
                const QString printed = locale.toString(v, format, QLocale::FloatingPointShortest);
                const auto back = platform::parseNumber(printed, locale);
                if (!back || *back != v)
                    broken("a printed value does not read back", printed);
            }
            // A bandwidth copied from the report, or from the box's own
            // notation, means in the box what it says there: the value
            // rounded to 15 significant digits.
            // (Qt 6.4 cannot read the two-character Arabic minus of an exponent.)
            std::vector<platform::RegionalSymbols> written = {platform::reportSymbolsOf(locale)};
            if (locale.negativeSign().size() == 1)
                written.push_back(platform::regionalSymbols(locale));
            for (const platform::RegionalSymbols& symbols : written) {
                const std::string printed = platform::formatGeneral(v, symbols);
                const auto back = platform::parseUserNumber(QString::fromStdString(printed), locale);
                const std::string plain = platform::formatGeneral(v, platform::RegionalSymbols{});
                double rounded = 0;
                // Near the largest double the 15-digit text lies beyond the range.
                if (std::from_chars(plain.data(), plain.data() + plain.size(), rounded).ec != std::errc())
                    continue;
                if (!back || *back != rounded)
                    broken("a number the program writes does not read back", QString::fromStdString(printed));
            }
        }
    }
    return 0;
}
