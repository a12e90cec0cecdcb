// The report file on a disk that fails or in a folder that cannot hold it,
// driven through the main window: the user is told which file and why, a
// report cut short is never announced as saved, and the input is untouched.
#include "app/my_form.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <string>
#include <vector>

#include "support/dialog_script.h"
#include "support/scratch_dir.h"
#include "platform/number_text.h"

namespace {

using testsupport::accept;
using testsupport::Act;
using testsupport::closeGraph;
using testsupport::decimal;
using testsupport::ok;
using testsupport::openPrefix;
using testsupport::q;
using testsupport::readBytes;
using testsupport::savePrefix;
using testsupport::Script;
using testsupport::writeBytes;
using testsupport::yes;

class ReportFault : public ::testing::Test {
protected:
    void SetUp() override { platform::setUserSymbols(platform::RegionalSymbols{}); }

    // Runs Go on a fresh main window through the given dialogs.
    std::vector<QString> run(std::vector<Act> steps, bool* goEnabledAfter = nullptr,
                             bool* visibleAfter = nullptr)
    {
        MyForm form;
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        Script script(std::move(steps));
        testsupport::clickGoAndWait(form);
        if (goEnabledAfter)
            *goEnabledAfter = form.buttonGo->isEnabled();
        if (visibleAfter)
            *visibleAfter = form.isVisible();
        return script.seen;
    }

    std::string copyFixture(const std::string& name)
    {
        const std::string path = dir.file(name);
        std::filesystem::copy_file(testsupport::fixturePath(name), path);
        return path;
    }

    testsupport::ScratchDir dir;
};

// /dev/full opens like any file and fails every write with ENOSPC. The
// report is buffered, so the failure shows when it is closed; both ends of a
// run must then say that the report is incomplete instead of "was saved.".
TEST_F(ReportFault, FullDiskIsReportedWithPathAndReasonAtEitherEndOfTheRun)
{
    ASSERT_TRUE(std::filesystem::exists("/dev/full"));
    const struct {
        const char* fixture;
        bool graph;  // the run gets as far as the graph window
    } rows[] = {{"two_faulty_lines.txt", false}, {"survey_sjis.txt", true}};
    for (const auto& row : rows) {
        const std::string input = copyFixture(row.fixture);
        const std::string before = readBytes(input);
        std::vector<Act> steps{accept(input), accept("/dev/full"), yes};
        std::vector<QString> expected{openPrefix, savePrefix, "replace?"};
        if (row.graph) {
            steps.push_back(closeGraph);
            expected.push_back("other|Distri_r");
        }
        steps.push_back(ok);
        expected.push_back("box|The report file could not be written completely:\n/dev/full\n"
                           "the report could not be written: No space left on device");
        bool visible = true;
        EXPECT_EQ(run(steps, nullptr, &visible), expected) << row.fixture;
        EXPECT_FALSE(visible) << "the run ended and closed the window";
        EXPECT_EQ(readBytes(input), before) << row.fixture;
    }
}

// A write that fails part-way (here at a file-size limit, which fails like a
// disk that fills up) leaves a cut report; the user is told it is incomplete.
TEST_F(ReportFault, ReportCutShortPartWayIsNotAnnouncedAsSaved)
{
    // Every case a data error: two report lines per case, far beyond the limit.
    std::string text = "/\n2 2\n/\ncase a b\n/\n";
    const int cases = 4000;
    for (int i = 0; i < cases; ++i)
        text += decimal(i) + " 3 1\n";
    text += "/\n";
    const std::string input = dir.file("in.txt");
    writeBytes(input, text);
    const std::string report = dir.file("report.txt");

    constexpr rlim_t kLimit = 16 * 1024;
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto* oldHandler = signal(SIGXFSZ, SIG_IGN);
    std::vector<QString> seen;
    {
        // Set only while the run writes: the dialogs and the test's own files stay free.
        Act acceptReport = [&](QDialog* d) {
            rlimit lim = old;
            lim.rlim_cur = kLimit;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
            accept(report)(d);
        };
        Act okAndLift = [&](QDialog* d) {
            setrlimit(RLIMIT_FSIZE, &old);
            ok(d);
        };
        seen = run({accept(input), acceptReport, okAndLift});
    }
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2], "box|The report file could not be written completely:\n" + q(report)
                           + "\nthe report could not be written: File too large");
    EXPECT_FALSE(seen[2].contains("was saved."));
    const std::string bytes = readBytes(report);
    EXPECT_EQ(bytes.size(), kLimit) << "the file holds what was written before the failure";
    EXPECT_EQ(bytes.rfind("Input Data File = " + input + "\r\n\r\nData error.1\r\n", 0), 0u);
    // Far fewer of the 4000 error pairs than a complete report lists.
    EXPECT_EQ(bytes.find("Data error." + decimal(cases) + "\r\n"), std::string::npos);
    EXPECT_EQ(readBytes(input), text);
}

// A report that cannot be created stops the run before anything is written:
// the user is told the path and the reason, and Go is offered again.
TEST_F(ReportFault, ReportInAFolderThatCannotExistIsRefusedWithTheReason)
{
    const std::string input = copyFixture("survey_sjis.txt");
    const std::string before = readBytes(input);
    writeBytes(dir.file("plain-file"), "not a folder");
    const struct {
        std::string report;
        const char* reason;
    } rows[] = {
        // Not even root can create a file below a regular file.
        {dir.file("plain-file") + "/report.txt", "Not a directory"},
        {dir.file("plain-file") + "/sub/report.txt", "Not a directory"},
    };
    for (const auto& row : rows) {
        bool goEnabled = false;
        const auto seen = run({accept(input), accept(row.report), ok}, &goEnabled);
        const std::vector<QString> expected{
            openPrefix, savePrefix,
            "box|The report file cannot be created:\n" + q(row.report) + "\n" + row.reason};
        EXPECT_EQ(seen, expected);
        EXPECT_TRUE(goEnabled) << "nothing was written; another run may start";
        EXPECT_EQ(readBytes(input), before);
    }
}

// A report that is there but read-only: the save dialog has asked whether to
// replace it, so the refusal says it cannot be replaced, and it stays as it was.
TEST_F(ReportFault, AReadOnlyReportIsRefusedAsNotReplaceable)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root replaces read-only files";
    const std::string input = copyFixture("survey_sjis.txt");
    const std::string report = dir.file("report.txt");
    writeBytes(report, "the user's old report\r\n");
    std::filesystem::permissions(report, std::filesystem::perms::owner_read);
    bool goEnabled = false;
    const auto seen = run({accept(input), accept(report), yes, ok}, &goEnabled);
    std::filesystem::permissions(report, std::filesystem::perms::owner_all);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[2], "replace?");
    EXPECT_EQ(seen[3], "box|The report file cannot be replaced:\n" + q(report) + "\nPermission denied")
        << seen[3].toStdString();
    EXPECT_TRUE(goEnabled);
    EXPECT_EQ(readBytes(report), "the user's old report\r\n");
}

TEST_F(ReportFault, ReportInAReadOnlyFolderIsRefusedWithTheReason)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders; the folder-below-a-file case covers this run";
    const std::string input = copyFixture("survey_sjis.txt");
    const std::filesystem::path locked = dir.path() / "locked";
    std::filesystem::create_directory(locked);
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const std::string report = (locked / "report.txt").string();
    bool goEnabled = false;
    const auto seen = run({accept(input), accept(report), ok}, &goEnabled);
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2], "box|The report file cannot be created:\n" + q(report) + "\nPermission denied");
    EXPECT_TRUE(goEnabled);
    EXPECT_FALSE(std::filesystem::exists(report));
}

}  // namespace
