// On Windows the regional settings are the user's, from Control Panel: the
// symbols must be the ones Windows itself reports for the user's locale.
#include "platform/qt_locale.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>

#include <windows.h>

namespace {

std::string userLocaleInfo(LCTYPE what)
{
    wchar_t text[16] = {};
    const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, what, text, 16);
    return n > 1 ? QString::fromWCharArray(text, n - 1).toStdString() : std::string();
}

TEST(SystemLocaleWindows, SymbolsAreTheUsersRegionalSettings)
{
    const platform::RegionalSymbols s = platform::systemRegionalSymbols();
    const std::string decimal = userLocaleInfo(LOCALE_SDECIMAL);
    ASSERT_FALSE(decimal.empty());
    EXPECT_EQ(s.decimalSeparator, decimal);
    EXPECT_EQ(s.minusSign, userLocaleInfo(LOCALE_SNEGATIVESIGN));
    // A number typed with the user's separator is read as the user meant it.
    EXPECT_EQ(platform::parseUserNumber(QString::fromStdString("-1" + decimal + "25")), -1.25);
}

}  // namespace
