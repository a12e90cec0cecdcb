// The real program started as a script would start it, with no display:
// what it says on standard error, its exit status, and which files it
// touches, for every way a run can end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include <unistd.h>

#include "cli/arguments.h"
#include "cli/program.h"
#include "cli/run.h"
#include "engine/data_stage.h"
#include "engine/input_file.h"
#include "platform/number_text.h"
#include "platform/report_writer.h"
#include "support/data_stage_run.h"
#include "support/problem_text.h"
#include "support/scratch_dir.h"
#include "texts/input_text.h"
#include "texts/run_text.h"

namespace {

using testsupport::readBytes;
using testsupport::writeBytes;

// The valid input the tests share. A test whose command lines name the input as an output too
// works on a copy in its own folder instead, so the example itself is never the target.
const std::string kTastePrice = std::string(POLYCHORIC_EXAMPLES_DIR) + "/taste_price_sjis.txt";

// A file whose first pass fails: the names line is missing its second marker.
const std::string kMalformed = "no markers here\r\n3 3\r\n";

// Reads the file in the test's own process with the engine's first pass and words the problem
// through the same texts functions, so the expected sentence follows the wording instead of
// repeating it. The file must exist already and must fail its first pass.
std::string problemSentence(const std::string& path)
{
    auto first = engine::readFirstPass(path);
    EXPECT_TRUE(std::holds_alternative<engine::InputProblem>(first));
    // EXPECT_TRUE does not leave the function, so for a file that reads well std::get throws
    // std::bad_variant_access here and the test fails on that.
    return texts::describeInputProblem(path, std::get<engine::InputProblem>(first), platform::userSymbols());
}

// Two separate folders, new for each test: one holds what a run reads and writes, the other what
// it printed. With the captured streams kept apart, a test can count the files of a run without
// counting its own.
class ProgramExit : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return dir.file(name); }
    bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }
    // Waits for the program to end and gives its status and streams. An empty name passed to
    // file() stands for the folder itself, which is where the streams are captured.
    testsupport::ProgramRun run(const std::vector<std::string>& args) const
    {
        return testsupport::runProgram(args, scratch.file(""));
    }

    testsupport::ScratchDir dir;      // the user's files
    testsupport::ScratchDir scratch;  // the captured streams
};

// The cases share one folder and run one after another, so the checks at the end of the loop hold
// for the case just run and for those before it: an r.txt left behind once would fail every later
// case as well.
TEST_F(ProgramExit, RefusalsBeforeTheReportSayTheWindowsSentenceAndTouchNothing)
{
    // Both faulty files have to be written before the table of cases is built, because
    // problemSentence reads them while the table is being filled.
    writeBytes(path("bad.txt"), kMalformed);
    writeBytes(path("survey.CSV"), "q1,q2\n1,2\n2,1\n");
    std::filesystem::copy_file(kTastePrice, path("in.txt"));
    const std::string inputBytes = readBytes(path("in.txt"));
    // A usable report path for the case whose summary is refused: the old report has to survive
    // although nothing is wrong with the report's own name.
    writeBytes(path("old-report.txt"), "the user's old report\r\n");

    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string sentence;  // the whole of standard error, without its line end
    };
    // In the case of another name the folder x is never created, so the system cannot open
    // "./x/../in.txt" as it stands. The refusal still has to see that it is the input, and to name
    // it by its plain path. The folder given as a report has an empty sentence, which asks only
    // that something is said.
    const Case cases[] = {
        {"malformed input", {"analyse", path("bad.txt"), "--report", path("r.txt")}, problemSentence(path("bad.txt"))},
        {"report is the input", {"analyse", path("in.txt"), "--report", path("in.txt")},
         texts::sameFileText(path("in.txt"))},
        {"report is the input by another name", {"analyse", path("in.txt"), "--report", dir.file("./x/../in.txt")},
         texts::sameFileText(path("in.txt"))},
        {"summary is the input", {"analyse", path("in.txt"), "--report", path("r.txt"), "--summary", path("in.txt")},
         "The summary file cannot be the input data file:\n" + path("in.txt") + "\nChoose another name for the summary."},
        {"picture is the report", {"analyse", path("in.txt"), "--report", path("r.png"), "--picture", path("r.png")},
         "The picture file cannot also be the report file:\n" + path("r.png") + "\nChoose another name for one of them."},
        {"draws are the report", {"analyse", path("in.txt"), "--report", path("r.txt"), "--draws", path("r.txt")},
         "The draws file cannot also be the report file:\n" + path("r.txt") + "\nChoose another name for one of them."},
        {"summary in a missing folder",
         {"analyse", path("in.txt"), "--report", path("old-report.txt"), "--summary", path("none/s.json")},
         "The summary file cannot be created:\n" + path("none/s.json") + "\nits folder " + path("none")
             + " does not exist"},
        {"report in a missing folder", {"analyse", path("in.txt"), "--report", path("none/r.txt")},
         texts::reportNotCreatedText(path("none/r.txt"), "its folder " + path("none") + " does not exist")},
        {"report is a folder", {"analyse", path("in.txt"), "--report", dir.file("")},
         ""},
        {"a questionnaire's table", {"analyse", path("survey.CSV"), "--report", path("r.txt")},
         problemSentence(path("survey.CSV"))
             + "\nanalyse reads a pair file as the windows do; for a table of answers use matrix:\n"
               "polychoric-bayes matrix " + path("survey.CSV") + " --out PREFIX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::ProgramRun r = run(c.args);
        EXPECT_EQ(r.status, cli::kRefused) << r.err;
        if (!c.sentence.empty())
            EXPECT_EQ(r.err, c.sentence + "\n");
        else
            EXPECT_FALSE(r.err.empty());
        EXPECT_FALSE(exists("r.txt"));
        EXPECT_FALSE(exists("r.png"));
        // Compared with the bytes taken before the first run, so an input that was emptied or
        // rewritten is noticed, not just one that was removed.
        EXPECT_EQ(readBytes(path("in.txt")), inputBytes);
        EXPECT_EQ(readBytes(path("old-report.txt")), "the user's old report\r\n");
    }
}

// An output that is there already but may not be replaced is refused before
// anything is written, in words that say it exists: not "cannot be created".
TEST_F(ProgramExit, AnExistingOutputThatCannotBeReplacedIsRefusedAsSuch)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root replaces read-only files and writes into read-only folders";
    std::filesystem::copy_file(kTastePrice, path("in.txt"));
    const std::string old = "the user's old file\r\n";
    writeBytes(path("report.txt"), old);
    writeBytes(path("summary.json"), old);
    std::filesystem::create_directory(path("locked"));
    // Written while the folder still takes new files; its permissions are cut further down. This
    // file stays writable itself, so only the folder stands in the way of replacing it.
    writeBytes(path("locked/summary.json"), old);
    // The matrix checks its outputs in the same words: its pairs table and the joint model's draws.
    writeBytes(path("items.csv"), "a,b\n1,1\n2,2\n1,2\n2,1\n1,1\n");
    // The name the matrix command makes from "--out m". The other matrix case uses the prefix j,
    // which has no files yet, so there only the draws file can be the reason for the refusal.
    writeBytes(path("m-pairs.csv"), old);
    writeBytes(path("draws.csv"), old);
    const auto readOnly = std::filesystem::perms::owner_read | std::filesystem::perms::group_read;
    std::filesystem::permissions(path("report.txt"), readOnly);
    std::filesystem::permissions(path("summary.json"), readOnly);
    std::filesystem::permissions(path("m-pairs.csv"), readOnly);
    std::filesystem::permissions(path("draws.csv"), readOnly);
    // The owner keeps the right to search the folder. Without it the program could not see that
    // locked/summary.json exists, and the refusal could not be about replacing a file.
    std::filesystem::permissions(path("locked"), readOnly | std::filesystem::perms::owner_exec);
    // Each command line has one output that cannot be replaced while its other outputs could be
    // written, so a file that appears shows that writing began before all the outputs were
    // checked.
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string sentence;
    } cases[] = {
        {"read-only report", {"analyse", path("in.txt"), "--report", path("report.txt")},
         "The report file cannot be replaced:\n" + path("report.txt") + "\nPermission denied"},
        {"read-only summary",
         {"analyse", path("in.txt"), "--report", path("r.txt"), "--summary", path("summary.json")},
         "The summary file cannot be replaced:\n" + path("summary.json") + "\nPermission denied"},
        {"summary in a read-only folder",
         {"analyse", path("in.txt"), "--report", path("r.txt"), "--summary", path("locked/summary.json")},
         "The summary file cannot be replaced:\n" + path("locked/summary.json")
             + "\nits folder cannot be written: Permission denied"},
        {"read-only pairs file of a matrix", {"matrix", path("items.csv"), "--out", path("m"), "--quiet"},
         "The pairs file cannot be replaced:\n" + path("m-pairs.csv") + "\nPermission denied"},
        {"read-only draws of the joint model",
         {"matrix", path("items.csv"), "--out", path("j"), "--model", "joint", "--draws", path("draws.csv"), "--quiet"},
         "The draws file cannot be replaced:\n" + path("draws.csv") + "\nPermission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::ProgramRun r = run(c.args);
        EXPECT_EQ(r.status, cli::kRefused);
        EXPECT_EQ(r.err, c.sentence + "\n");
        EXPECT_FALSE(exists("r.txt"));
        // The JSON file stands for the matrix outputs here, because m-pairs.csv is there from the
        // start and its presence would prove nothing.
        EXPECT_FALSE(exists("m.json"));
        EXPECT_FALSE(exists("j.json"));
    }
    // Nothing can be deleted from a folder without write permission, so the owner's rights come
    // back before the test ends. The checks in the loop are EXPECTs, which do not leave the test
    // early, so a failed one does not skip this line.
    std::filesystem::permissions(path("locked"), std::filesystem::perms::owner_all);
    EXPECT_EQ(readBytes(path("report.txt")), old);
    EXPECT_EQ(readBytes(path("summary.json")), old);
    EXPECT_EQ(readBytes(path("locked/summary.json")), old);
    EXPECT_EQ(readBytes(path("m-pairs.csv")), old);
    EXPECT_EQ(readBytes(path("draws.csv")), old);
}

TEST_F(ProgramExit, CommandLineMistakesGiveTheUsageAndStatus2)
{
    // The values 1e308 and 1e-300 are well-formed numbers outside the range from 0.00005 to 2 that
    // a later test runs at its ends. The 1e-300 follows a good 0.01, so checking the first --kw
    // alone would not be enough. The size 200x200 is given with no --picture for it to apply to.
    const std::vector<std::vector<std::string>> cases = {
        {},  // placeholder replaced below: no command at all is the window
        {"analyse", kTastePrice},
        {"analyse", kTastePrice, "--report"},
        {"analyse", kTastePrice, "--report", path("r.txt"), "--colour", "red"},
        {"analyse", kTastePrice, "--report", path("r.txt"), "--kw", "0,01"},
        {"analyse", kTastePrice, "--report", path("r.txt"), "--kw", "1e308"},
        {"analyse", kTastePrice, "--report", path("r.txt"), "--kw", "0.01", "--kw", "1e-300"},
        {"analyse", kTastePrice, "--report", path("r.txt"), "--picture", path("p.png"), "--size", "99x800"},
        {"analyse", kTastePrice, "--report", path("r.txt"), "--picture", path("p.jpg")},
        {"analyse", kTastePrice, "--report", path("r.txt"), "--size", "200x200"},
        {"analyze-all", kTastePrice},
    };
    // Starts at 1 to pass over the empty command line, which is not a mistake. The trace shows the
    // index, so a failure with 3 is the fourth entry of the list.
    for (std::size_t i = 1; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const testsupport::ProgramRun r = run(cases[i]);
        EXPECT_EQ(r.status, cli::kUsage);
        EXPECT_NE(r.err.find("usage: polychoric-bayes analyse INPUT --report REPORT"), std::string::npos) << r.err;
        // Searching backwards from position 0 can match only at position 0, so a result of 0 means
        // "starts with"; text found further on gives npos. The other tests use the same form for
        // the first bytes of a file.
        EXPECT_EQ(r.err.rfind("polychoric-bayes: ", 0), 0u) << "the mistake comes first: " << r.err;
        EXPECT_FALSE(exists("r.txt"));
    }
}

TEST_F(ProgramExit, HelpAndVersionGoToStandardOutput)
{
    const testsupport::ProgramRun help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    // Compared with the function's text in full, while the version is checked only for its opening
    // words, so a new version number does not break the test.
    EXPECT_EQ(help.out, cli::helpText());
    const testsupport::ProgramRun version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("polychoric-bayes ", 0), 0u);
}

// The expected report is made in this process by the engine's data stage, then the program is run
// on the same input and has to write the same bytes.
TEST_F(ProgramExit, DataErrorsWriteTheWindowsReportAndGiveStatus3)
{
    const std::string input = testsupport::fixturePath("two_faulty_lines.txt");
    // Sets the symbols of this process only, so that the expected report is written with the
    // default ones. The program started below is a process of its own and does not see this.
    platform::setUserSymbols(platform::RegionalSymbols{});
    std::string expected;
    {
        platform::ReportWriter writer;
        // An empty problem text means that the call succeeded. These are ASSERTs because a report
        // that was not made properly would leave nothing worth comparing.
        ASSERT_EQ(testsupport::problemText(writer.create(path("expected.txt"))), "");
        const engine::DataStageOutcome outcome = testsupport::runDataStageOn(input, writer);
        ASSERT_EQ(outcome.end, engine::DataStageEnd::dataErrors);
        // The writer has to be closed before the file is read back; until then the last part of
        // the report may not have reached the file.
        ASSERT_EQ(testsupport::problemText(writer.close()), "");
        expected = readBytes(path("expected.txt"));
    }
    // The draws are asked for on purpose, so that their absence afterwards says something.
    const testsupport::ProgramRun r =
        run({"analyse", input, "--report", path("r.txt"), "--draws", path("d.csv"), "--quiet"});
    EXPECT_EQ(r.status, cli::kDataError);
    // The run is given --quiet, yet the data error and the saved report are still told: --quiet
    // does not silence this ending.
    EXPECT_EQ(r.err, "Input Data Error\n" + path("r.txt") + " was saved.\n");
    EXPECT_EQ(readBytes(path("r.txt")), expected);
    EXPECT_FALSE(exists("d.csv")) << "no output but the report on the data-error path";
}

TEST_F(ProgramExit, CompletedRunWithoutDisplayWritesEveryOutput)
{
    const testsupport::ProgramRun r =
        run({"analyse", kTastePrice, "--report", path("r.txt"), "--picture", path("p.pdf"), "--draws",
             path("d.csv"), "--summary", path("s.json")});
    EXPECT_EQ(r.status, cli::kCompleted) << r.err;
    EXPECT_NE(r.err.find(path("r.txt") + " was saved."), std::string::npos) << r.err;
    EXPECT_EQ(readBytes(path("p.pdf")).rfind("%PDF-", 0), 0u);
    EXPECT_EQ(readBytes(path("d.csv")).rfind(".chain,.iteration,.draw,rho\n", 0), 0u);
    EXPECT_EQ(readBytes(path("s.json")).rfind("{", 0), 0u);
    // Nothing left behind beside them (a temporary of a whole-or-nothing write).
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(path("")))
        ++files;
    // The report, the picture, the draws and the summary. The count comes before the second run,
    // whose q.txt would make it five.
    EXPECT_EQ(files, 4u);

    const testsupport::ProgramRun quiet = run({"analyse", kTastePrice, "--report", path("q.txt"), "--quiet"});
    EXPECT_EQ(quiet.status, cli::kCompleted);
    EXPECT_EQ(quiet.err, "");
    // The reports agree byte for byte although the second run has another report name and no other
    // outputs. So the estimation must repeat itself exactly from run to run, and the report may
    // hold neither its own name nor the time.
    EXPECT_EQ(readBytes(path("q.txt")), readBytes(path("r.txt")));
}

TEST_F(ProgramExit, ArgumentsReadWithAPointWhileTheReportFollowsTheRegionalSettings)
{
    const std::vector<std::string> german{"LC_ALL=de_DE.UTF-8", "LANG=de_DE.UTF-8"};
    // Calls runProgram directly because the fixture's run takes no environment. The empty function
    // is the action on the running process, of which there is none here.
    const testsupport::ProgramRun r = testsupport::runProgram(
        {"analyse", kTastePrice, "--report", path("r.txt"), "--kw", "0.01", "--draws", path("d.csv"), "--summary",
         path("s.json"), "--quiet"},
        scratch.file(""), [](pid_t) {}, german);
    ASSERT_EQ(r.status, cli::kCompleted) << r.err;
    const std::string report = readBytes(path("r.txt"));
    // This curve is expected although the command line names only 0.01, so one --kw does not take
    // its place. The line ends on both sides are part of the search: without the last one, "0,01"
    // would also be found in "0,015".
    EXPECT_NE(report.find("\r\nGraphRho was called with kw = 0,005\r\n"), std::string::npos);
    EXPECT_NE(report.find("\r\nGraphRho was called with kw = 0,01\r\n"), std::string::npos) << "--kw 0.01 is 0.01";
    EXPECT_NE(report.find("\r\nmean = 0,"), std::string::npos);
    const std::string draws = readBytes(path("d.csv"));
    // With a decimal comma a first draw of 0.53 would read "1,1,1,0,53", which contains ",0,".
    // With a point it reads "1,1,1,0.53", which does not.
    EXPECT_EQ(draws.find(",0,"), std::string::npos) << "no decimal comma in the draws";
    EXPECT_NE(draws.find("\n1,1,1,0."), std::string::npos);
    EXPECT_NE(readBytes(path("s.json")).find("\"kw\": 0.01"), std::string::npos);
}

// A bandwidth that would draw no curve is refused before the run (the
// mistakes above); the ends of the range the refusal gives both draw.
TEST_F(ProgramExit, TheEndsOfTheBandwidthRangeTheRefusalGivesDrawACurve)
{
    const testsupport::ProgramRun ends =
        run({"analyse", kTastePrice, "--report", path("r.txt"), "--kw", "0.00005", "--kw", "2", "--quiet"});
    EXPECT_EQ(ends.status, cli::kCompleted) << ends.err;
    const std::string report = readBytes(path("r.txt"));
    // The Rho_MAP line has to follow directly on the line of its bandwidth, which shows that this
    // very curve gave a result. The bandwidth typed as 0.00005 appears in the report as 5E-05.
    EXPECT_NE(report.find("\r\nGraphRho was called with kw = 5E-05\r\nRho_MAP = "), std::string::npos) << report;
    EXPECT_NE(report.find("\r\nGraphRho was called with kw = 2\r\nRho_MAP = "), std::string::npos) << report;
}

// Stopped by Ctrl-C or by a termination request: the report ends as the
// windows end a stopped one and replaces the earlier report whole, and the
// message names the outputs that are still the earlier run's.
TEST_F(ProgramExit, AStopEndsTheReportAsTheWindowsDoAndNamesTheEarlierFiles)
{
    const std::string input = std::string(POLYCHORIC_EXAMPLES_DIR) + "/large_6x6.txt";
    // The complete run and the stopped one use the same command line, so the stopped run meets
    // earlier files under all three of its names.
    const std::vector<std::string> args{"analyse", input, "--report", path("r.txt"), "--draws", path("d.csv"),
                                        "--summary", path("s.json")};
    const std::string stopLine = "The estimation was stopped by the user before it finished.\r\n";
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        // An earlier complete run leaves all three files.
        ASSERT_EQ(run(args).status, cli::kCompleted);
        // Taken anew for each signal: the complete run above has just replaced the stopped report
        // which the previous signal left.
        const std::string earlierReport = readBytes(path("r.txt"));
        const std::string earlierDraws = readBytes(path("d.csv"));
        const std::string earlierSummary = readBytes(path("s.json"));

        const auto started = std::chrono::steady_clock::now();
        std::chrono::steady_clock::duration afterSignal{};
        // Called with the process number while the program runs. It polls the captured standard
        // error, so the signal arrives during the main chains and not during start-up. The limit
        // of 20 seconds counts from before the start; when it passes, the signal is sent all the
        // same and the test cannot hang on a missing line.
        const testsupport::ProgramRun r = testsupport::runProgram(args, scratch.file(""), [&](pid_t pid) {
            // The tuning's line comes when the main chains start.
            while (readBytes(scratch.file("program.err")).find("tuning:") == std::string::npos
                   && std::chrono::steady_clock::now() - started < std::chrono::seconds(20))
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            kill(pid, signal);
            const auto signalled = std::chrono::steady_clock::now();
            int ignored = 0;
            while (waitpid(pid, &ignored, WNOHANG | WNOWAIT) == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            afterSignal = std::chrono::steady_clock::now() - signalled;
        });
        EXPECT_EQ(r.status, cli::kInterrupted) << r.err;
        EXPECT_NE(r.err.find("Stopped by the user.\n" + path("r.txt") + " keeps what was written before the stop.\n"
                             "These files are from an earlier run, not this one:\n"
                             + path("d.csv") + "\n" + path("s.json") + "\n"),
                  std::string::npos)
            << r.err;
        // The earlier report's head up to the estimation, then the line.
        const std::string report = readBytes(path("r.txt"));
        // Without this the subtraction in the next line would wrap round for a shorter report, and
        // substr would throw.
        ASSERT_GT(report.size(), stopLine.size());
        EXPECT_EQ(report.substr(report.size() - stopLine.size()), stopLine);
        const std::string head = report.substr(0, report.size() - stopLine.size());
        // Whatever precedes the stop line must be the beginning of the complete report, byte for
        // byte.
        EXPECT_EQ(earlierReport.substr(0, head.size()), head);
        // An empty head would pass the comparison above, since it begins any text. Finding Cy[4]
        // shows that the part before the estimation was really written.
        EXPECT_NE(head.find("\r\nCy[4] = "), std::string::npos);
        EXPECT_EQ(head.find("rho..."), std::string::npos) << "no summary of a stopped run";
        // The stopped run must leave both files as they were, which is what its message says of
        // them.
        EXPECT_EQ(readBytes(path("d.csv")), earlierDraws);
        EXPECT_EQ(readBytes(path("s.json")), earlierSummary);
        EXPECT_LT(std::chrono::duration<double>(afterSignal).count(), 5.0);
    }
}

}  // namespace
