/*
 * Checks the bridge between Qt locales and the program's number texts: reading user input, taking
 * symbols from a locale, and choosing the symbols for a report in code page 932. The locales are
 * built explicitly, so the results do not depend on the environment. expectParses() runs tables of
 * text and expected value through parseNumber(), while the report and user-input tests walk their
 * own tables. The last test closes the circle by formatting random values with a locale's symbols
 * and parsing them under that same locale.
 */
#include "platform/qt_locale.h"
#include "platform/report_writer.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace {

using platform::parseNumber;
using platform::regionalSymbols;

const QLocale german(QLocale::German, QLocale::Germany);

struct ParseCase {
    const char* text;  // UTF-8
    // No value means that the text must be rejected.
    std::optional<double> value;
};

void expectParses(const QLocale& locale, const std::vector<ParseCase>& cases)
{
    for (const ParseCase& c : cases) {
        const std::optional<double> got = parseNumber(QString::fromUtf8(c.text), locale);
        if (c.value) {
            // ASSERT leaves this helper on failure, so an empty optional is not dereferenced
            // below; the rest of this table is then skipped, but the calling test goes on.
            ASSERT_TRUE(got.has_value()) << '"' << c.text << "\" under " << locale.name().toStdString();
            EXPECT_EQ(*got, *c.value) << '"' << c.text << "\" under " << locale.name().toStdString();
        } else {
            EXPECT_FALSE(got.has_value()) << '"' << c.text << "\" under " << locale.name().toStdString()
                                          << " gave " << got.value_or(0);
        }
    }
}

// Texts that are no number under any locale.
const std::vector<ParseCase> notNumbers = {
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"abc", std::nullopt},
    {"1x", std::nullopt},
    {"--1", std::nullopt},
    {"1e", std::nullopt},
    {"nan", std::nullopt},
    {"NaN", std::nullopt},
    {"inf", std::nullopt},
    {"\u221E", std::nullopt},
    {"1e400", std::nullopt},
};

TEST(ParseNumber, GermanNotation)
{
    // The comma is the decimal separator and the point only groups: "1.234,5" drops the point and
    // gives 1234.5, and "0.005" becomes 0005, which is 5. A second comma makes the text invalid.
    expectParses(german, {
                             {"0,005", 0.005},
                             {"  0,005  ", 0.005},
                             {"\t-1,5\n", -1.5},
                             {"+2,5", 2.5},
                             {"1.234,5", 1234.5},
                             {"1.234.567,25", 1234567.25},
                             {"1,5E-3", 0.0015},
                             {"1,5e3", 1500.0},
                             {"2,5E-05", 2.5e-5},
                             {"-0", 0.0},
                             {"0.005", 5.0},  // the point groups digits here
                             {"1,2,3", std::nullopt},
                         });
    expectParses(german, notNumbers);
}

TEST(ParseNumber, CNotation)
{
    // The mirror image of the German table: here "0,005" is 5 and "0.005" is 0.005.
    expectParses(QLocale::c(), {
                                   {"0.005", 0.005},
                                   {" -2.5E-05 ", -2.5e-5},
                                   {"1,234.5", 1234.5},
                                   {"0,005", 5.0},
                                   {"1.5.3", std::nullopt},
                               });
    expectParses(QLocale::c(), notNumbers);
}

TEST(RegionalSymbols, FromTheLocale)
{
    const platform::RegionalSymbols de = regionalSymbols(german);
    EXPECT_EQ(de.decimalSeparator, ",");
    EXPECT_EQ(de.minusSign, "-");
    EXPECT_EQ(de.nanSymbol, "NaN");
    EXPECT_EQ(de.infinitySymbol, "\u221E");
    const platform::RegionalSymbols c = regionalSymbols(QLocale::c());
    EXPECT_EQ(c.decimalSeparator, ".");
    EXPECT_EQ(c.minusSign, "-");
    // Swedish writes the minus as U+2212: it must arrive as UTF-8.
    EXPECT_EQ(regionalSymbols(QLocale(QLocale::Swedish, QLocale::Sweden)).minusSign, "\u2212");
}

// The report is code page 932: a symbol it cannot write back as itself
// (U+2212 comes back as the full-width U+FF0D; U+066B and the direction
// marks cannot be written) makes the report use '.' and '-'.
TEST(ReportSymbols, RegionalWhereTheReportCanHoldThemPlainElsewhere)
{
    // The decimal separator and the minus sign fall back together. Swedish has a comma, which the
    // code page can hold, but its minus U+2212 does not survive, so the report uses '.' as well as
    // '-'.
    const struct {
        QLocale locale;
        const char* decimal;
        const char* minus;
    } cases[] = {
        {QLocale::c(), ".", "-"},
        {QLocale(QLocale::Japanese, QLocale::Japan), ".", "-"},
        {german, ",", "-"},
        {QLocale(QLocale::French, QLocale::France), ",", "-"},
        {QLocale(QLocale::Swedish, QLocale::Sweden), ".", "-"},         // minus U+2212
        {QLocale(QLocale::NorwegianBokmal, QLocale::Norway), ".", "-"},  // minus U+2212
        {QLocale(QLocale::Slovenian, QLocale::Slovenia), ".", "-"},      // minus U+2212
        {QLocale(QLocale::Arabic, QLocale::Egypt), ".", "-"},            // U+066B, U+061C
        {QLocale(QLocale::Persian, QLocale::Iran), ".", "-"},            // U+066B, U+200E U+2212
        {QLocale(QLocale::Hebrew, QLocale::Israel), ".", "-"},           // U+200E before '-'
        {QLocale(QLocale::Hindi, QLocale::India), ".", "-"},
    };
    for (const auto& c : cases) {
        const platform::RegionalSymbols s = platform::reportSymbolsOf(c.locale);
        EXPECT_EQ(s.decimalSeparator, c.decimal) << c.locale.name().toStdString();
        EXPECT_EQ(s.minusSign, c.minus) << c.locale.name().toStdString();
        EXPECT_EQ(s.infinitySymbol, "\u221E") << "code page 932 holds the infinity sign";
    }
    // A text survives only as a whole: the '-' alone does, but not with a direction mark in front
    // of it.
    const struct {
        const char* text;
        bool survives;
    } texts[] = {
        {".", true}, {",", true}, {"-", true}, {"\u221E", true}, {"\u3000", true},
        {"\u2212", false}, {"\u066B", false}, {"\u061C-", false}, {"\u200E-", false}, {"\u00A0", false},
    };
    for (const auto& t : texts)
        EXPECT_EQ(platform::survivesReportEncoding(t.text), t.survives) << t.text;
}

// Where the report writes plain numbers, the box also takes them (first);
// elsewhere '.' keeps the locale's meaning.
TEST(ParseUserNumber, PlainNotationBesideTheRegionalOneWhereTheReportUsesIt)
{
    const QLocale swedish(QLocale::Swedish, QLocale::Sweden);
    const QLocale arabic(QLocale::Arabic, QLocale::Egypt);
    const QLocale persian(QLocale::Persian, QLocale::Iran);
    const QLocale slovenian(QLocale::Slovenian, QLocale::Slovenia);
    const QLocale french(QLocale::French, QLocale::France);
    // The rows hold references, so the locales above are named and outlive the table. The
    // temporary QLocale::c() in the last row is bound during brace initialisation and lives as
    // long as the table.
    const struct {
        const QLocale& locale;
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {swedish, "0,005", 0.005},
        {swedish, "0.005", 0.005},
        {swedish, " 5e-3 ", 0.005},
        {swedish, "\u22120,5", -0.5},
        {swedish, "-0.5", -0.5},
        {swedish, "1,234.5", std::nullopt},
        {arabic, "0.005", 0.005},
        {arabic, "0\u066B005", 0.005},
        {arabic, "\u0660\u066B\u0660\u0660\u0665", 0.005},
        {arabic, "-2.5E-03", -0.0025},
        {persian, "0.005", 0.005},
        {persian, "\u06F0\u066B\u06F0\u06F0\u06F5", 0.005},
        // '.' groups digits in Slovenian, but the report writes it as the point.
        {slovenian, "0.005", 0.005},
        {slovenian, "1.234,5", 1234.5},
        {german, "0.005", 5.0},
        {german, "0,005", 0.005},
        {french, "0.005", std::nullopt},
        {QLocale::c(), "0,005", 5.0},
    };
    // Slovenian shows the order: "0.005" is first read as plain notation and gives 0.005, not the
    // 5 its grouping point would mean, while "1.234,5" is no plain number and falls through to the
    // regional reading, 1234.5. German reports use the comma, so the point keeps its regional
    // meaning and "0.005" stays 5.
    for (const auto& c : cases) {
        const std::optional<double> got = platform::parseUserNumber(QString::fromUtf8(c.text), c.locale);
        EXPECT_EQ(got, c.value) << '"' << c.text << "\" under " << c.locale.name().toStdString();
    }
    // Reading plain notation as well must not make "nan", "inf" or the overflowing "1e400"
    // acceptable.
    for (const QLocale& locale : {swedish, arabic, persian, slovenian, german, french})
        for (const ParseCase& c : notNumbers)
            EXPECT_FALSE(platform::parseUserNumber(QString::fromUtf8(c.text), locale).has_value())
                << '"' << c.text << "\" under " << locale.name().toStdString();
}

double roundedTo15Digits(double v)
{
    char buf[64];
    // One digit before the point and 14 after it make the 15 digits that formatGeneral() prints.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    double back = 0;
    std::from_chars(buf, res.ptr, back);
    return back;
}

// What the program prints under a locale, the same locale reads back.
TEST(ParseNumber, ReadsBackPrintedTexts)
{
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    // The range reaches below 1e-4 and above 1e15, so both plain and E notation occur.
    std::uniform_int_distribution<int> decade(-12, 20);
    // The three differ in what the parser has to accept: a decimal comma, a decimal point, and a
    // comma with the minus U+2212.
    for (const QLocale& locale : {german, QLocale::c(), QLocale(QLocale::Swedish, QLocale::Sweden)}) {
        const platform::RegionalSymbols s = regionalSymbols(locale);
        // -0.125 is minus one eighth and thus exact in binary, and five decimals hold it
        // completely, so it comes back unchanged.
        EXPECT_EQ(parseNumber(QString::fromStdString(platform::formatFixed(-0.125, 5, s)), locale), -0.125);
        for (int i = 0; i < 2000; ++i) {
            const double v = unit(rng) * std::pow(10.0, decade(rng));
            const std::string text = platform::formatGeneral(v, s);
            const std::optional<double> back = parseNumber(QString::fromStdString(text), locale);
            ASSERT_TRUE(back.has_value()) << text << " under " << locale.name().toStdString();
            ASSERT_EQ(*back, roundedTo15Digits(v)) << text << " under " << locale.name().toStdString();
        }
    }
}

}  // namespace
