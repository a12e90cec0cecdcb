// The graph window under the user's regional settings: each locale runs in a
// child process of its own with LANG and LC_ALL set and the glibc locale
// generated for it, as a user's session has them. The default bandwidth must
// be 0.005 everywhere, shown in the user's notation; the report's numbers
// must survive the report's encoding.
#include "windows/distri_r.h"

#include "platform/qt_fonts.h"
#include "platform/qt_locale.h"
#include "platform/report_writer.h"
#include "windows/pooled_draws.h"
#include "support/when_modal.h"
#include "engine/posterior_density.h"
#include "support/scratch_dir_qt.h"
#include "support/problem_text.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

const char* const kChildMarker = "POLYCHORIC_DISTRI_LOCALE";

struct LocaleCase {
    const char* locale;       // glibc name without the charset
    const char* qtName;       // what QLocale::system() must report
    const char* boxText;      // the box's first text: 0.005 in the user's notation (UTF-8)
    bool reportKeepsSymbols;  // the report writes the regional symbols
    std::optional<double> plainHundredth;  // what "0.010" typed into the box means
    char cLibraryPoint;       // printf's decimal point once the locale is in effect; 0: not checked
    const char* reportKw;     // the report's bandwidth line for 0.005 and for plainHundredth
    const char* reportHundredth;
};

const LocaleCase kCases[] = {
    {"C", "C", "0.005", true, 0.01, '.', "0.005", "0.01"},
    {"ja_JP", "ja_JP", "0.005", true, 0.01, '.', "0.005", "0.01"},
    {"de_DE", "de_DE", "0,005", true, 10.0, ',', "0,005", "10"},  // '.' groups digits there, as before
    {"fr_FR", "fr_FR", "0,005", true, std::nullopt, ',', "0,005", nullptr},
    // U+2212 as the minus: the report writes '.' and '-' and the box takes the plain form.
    {"sv_SE", "sv_SE", "0,005", false, 0.01, ',', "0.005", "0.01"},
    // U+066B as the decimal separator (and a direction mark before the minus).
    {"ar_EG", "ar_EG", "0\u066B005", false, 0.01, 0, "0.005", "0.01"},
    {"fa_IR", "fa_IR", "0\u066B005", false, 0.01, 0, "0.005", "0.01"},
};

const LocaleCase* caseNamed(const QString& name)
{
    for (const LocaleCase& c : kCases)
        if (name == QString::fromLatin1(c.locale))
            return &c;
    return nullptr;
}

std::vector<std::string> reportLines(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string bytes = file.readAll().toStdString();
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(start, bytes.size());
    return lines;
}

// Runs only in the child, under the locale named by the marker.
TEST(DistriRLocale, ChildOpensDrawsAndReadsTheBoxUnderItsLocale)
{
    const LocaleCase* c = caseNamed(qEnvironmentVariable(kChildMarker));
    if (!c)
        GTEST_SKIP() << "run by DistriRLocale.EveryLocaleInAChildProcess";
    ASSERT_EQ(QLocale::system().name().toStdString(), c->qtName);
    if (c->cLibraryPoint) {
        char printed[16];
        std::snprintf(printed, sizeof printed, "%.1f", 0.5);
        ASSERT_EQ(printed[1], c->cLibraryPoint) << "the generated C library locale is not in effect";
    }
    // As the program's start-up sets them.
    platform::setUserSymbols(platform::systemReportSymbols());
    platform::installJapaneseFontSubstitutions();
    platform::RegionalSymbols reportSymbols;  // plain '.' and '-'
    if (c->reportKeepsSymbols)
        reportSymbols = platform::regionalSymbols(QLocale::system());

    std::mt19937_64 gen(11);
    std::normal_distribution<double> z(0.0, 1.0);
    std::vector<double> draws(12000);
    for (double& v : draws)
        v = -0.35 + 0.04 * z(gen);
    std::sort(draws.begin(), draws.end());
    cmmn::smpls_rho = draws;
    cmmn::n_smpls = 12000;
    const auto mapText = [&](double kw) {
        return platform::formatGeneral(engine::computeDensityPass(draws.data(), 12000, kw).rho_MAP,
                                       reportSymbols);
    };
    ASSERT_NE(mapText(0.005), mapText(5.0)) << "the fixture must tell 0.005 from 5";

    testsupport::ScratchDir dir;
    platform::ReportWriter report;
    ASSERT_EQ(testsupport::problemText(report.create(dir.file("report.txt"))), "");
    {
        Distri_r window;
        window.SetFout(&report);
        EXPECT_EQ(window.textBox1->text().toStdString(), c->boxText);
        QSignalSpy opened(&window, &Distri_r::openingDone);
        window.show();  // the opening pass follows
        ASSERT_TRUE(opened.wait(60000));
        ASSERT_FALSE(window.picture().isNull());
        window.buttonDraw->click();  // the unchanged text means the same
        EXPECT_TRUE(testsupport::dialogsAnswered());

        window.textBox1->setText(QStringLiteral("0.010"));
        QString message;
        testsupport::whenModal<QMessageBox>(testsupport::pressOk(&message), 1000);
        window.buttonDraw->click();
        EXPECT_TRUE(testsupport::dialogsAnswered());
        EXPECT_EQ(message.toStdString(),
                  c->plainHundredth ? "" : "The bandwidth kw = \"0.010\" is not a number.");
        window.close();
    }
    ASSERT_EQ(testsupport::problemText(report.close()), "");

    const std::string kw = c->reportKw;
    std::vector<std::string> expected = {"", "GraphRho was called with kw = " + kw, "Rho_MAP = " + mapText(0.005),
                                         "", "GraphRho was called with kw = " + kw, "Rho_MAP = " + mapText(0.005)};
    if (c->plainHundredth) {
        expected.push_back("");
        expected.push_back(std::string("GraphRho was called with kw = ") + c->reportHundredth);
        expected.push_back("Rho_MAP = " + mapText(*c->plainHundredth));
    }
    EXPECT_EQ(reportLines(testsupport::qPath(dir, "report.txt")), expected);
}

TEST(DistriRLocale, EveryLocaleInAChildProcess)
{
    if (qEnvironmentVariableIsSet(kChildMarker))
        GTEST_SKIP() << "already the child";
    // The glibc locales are generated into a folder of the test's own
    // (LOCPATH), in parallel: the machine need not have them.
    testsupport::ScratchDir locales;
    std::vector<std::unique_ptr<QProcess>> generators;
    for (const LocaleCase& c : kCases) {
        if (QString::fromLatin1(c.locale) == "C")
            continue;
        auto p = std::make_unique<QProcess>();
        p->start("localedef",
                 {"-i", c.locale, "-f", "UTF-8", testsupport::qPath(locales, QString(c.locale) + ".UTF-8")});
        generators.push_back(std::move(p));
    }
    for (auto& p : generators) {
        ASSERT_TRUE(p->waitForFinished(120000));
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    for (const LocaleCase& c : kCases) {
        SCOPED_TRACE(c.locale);
        const QString name = QString::fromLatin1(c.locale) + ".UTF-8";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LOCPATH", testsupport::qPath(locales));
        env.insert("LANG", name);
        env.insert("LC_ALL", name);
        env.remove("LC_NUMERIC");
        env.insert(kChildMarker, c.locale);
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=DistriRLocale.ChildOpensDrawsAndReadsTheBoxUnderItsLocale"});
        ASSERT_TRUE(child.waitForStarted(10000));
        ASSERT_TRUE(child.waitForFinished(120000));
        const std::string out = child.readAll().toStdString();
        EXPECT_EQ(child.exitCode(), 0) << out;
        EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
        EXPECT_EQ(out.find("SKIPPED"), std::string::npos) << out;
    }
}

}  // namespace
