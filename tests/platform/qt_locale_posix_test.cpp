// On Debian the regional settings are the environment's (LC_ALL, LC_NUMERIC, LANG).
#include "platform/qt_locale.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>

#include <optional>
#include <string>

namespace {

// The child is recognised by this environment variable; the value "de" selects the German
// expectations.
const char* const childMarker = "POLYCHORIC_LOCALE_CHILD";

// Runs twice: in the test run itself (C locale from the test environment) and
// in a child process started by the test below with a German environment.
TEST(SystemLocale, FollowsTheEnvironment)
{
    const bool germanChild = qEnvironmentVariable(childMarker) == "de";
    // Outside the child the expected texts are those of the C locale, so another system locale is
    // skipped rather than judged.
    if (!germanChild && QLocale::system().name() != "C")
        GTEST_SKIP() << "system locale is " << QLocale::system().name().toStdString();
    const platform::RegionalSymbols s = platform::systemRegionalSymbols();
    EXPECT_EQ(s.decimalSeparator, germanChild ? "," : ".");
    EXPECT_EQ(s.minusSign, "-");
    EXPECT_EQ(platform::formatFixed(-1.0 / 64.0, 5, s), germanChild ? "-0,01563" : "-0.01563");
    EXPECT_EQ(platform::parseUserNumber(germanChild ? " 1.234,5 " : " 1,234.5 "), 1234.5);
    // In the C locale the comma groups digits, so "0,005" reads as 0005, which is 5.
    EXPECT_EQ(platform::parseUserNumber("0,005"), germanChild ? 0.005 : 5.0);
    EXPECT_EQ(platform::parseUserNumber("x"), std::nullopt);
}

TEST(SystemLocale, GermanEnvironmentInAChildProcess)
{
    if (qEnvironmentVariableIsSet(childMarker))
        GTEST_SKIP() << "already the child";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "de_DE.UTF-8");
    env.insert("LANG", "de_DE.UTF-8");
    // LC_ALL takes precedence over LC_NUMERIC and LANG; with all three settled, no inherited value
    // of them can bring back another number format.
    env.remove("LC_NUMERIC");
    env.insert(childMarker, "de");
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SystemLocale.FollowsTheEnvironment"});
    ASSERT_TRUE(child.waitForStarted(10000));
    ASSERT_TRUE(child.waitForFinished(60000));
    const std::string out = child.readAllStandardOutput().toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << out;
    // An exit code of 0 is not enough: a skipped test or a filter that matches nothing also ends
    // with 0. The output must therefore report one passed test and no skipped one.
    EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
    EXPECT_EQ(out.find("SKIPPED"), std::string::npos) << out;
}

}  // namespace
