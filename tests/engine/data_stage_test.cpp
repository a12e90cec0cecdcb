// The data stage end to end on small input files: the report is read back as
// bytes (code page 932, CR LF) and compared whole.
#include "engine/data_stage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "platform/number_text.h"
#include "support/data_stage_run.h"
#include "support/problem_text.h"
#include "support/scratch_dir.h"
#include "texts/input_text.h"

namespace {

using testsupport::crlf;

using testsupport::readBytes;
using testsupport::writeBytes;

// One pass through the stage as a test sees it: what the stage returned, and the report as it
// stood once the writer had closed it.
struct StageRun {
    engine::DataStageOutcome outcome;
    std::string report;  // the report file's bytes
};

// What the main window does between its dialogs, without them.
StageRun runStage(const std::string& input, const std::string& reportPath,
                  const std::string& changedInput = {})
{
    // EXPECT rather than ASSERT in this helper, because gtest's fatal assertions need a function
    // returning void. A failure to create or close the report is recorded, and the run goes on to
    // the comparisons.
    platform::ReportWriter report;
    EXPECT_EQ(testsupport::problemText(report.create(reportPath)), "");
    // The report's bytes start empty here and are filled in after the close.
    StageRun run{testsupport::runDataStageOn(input, report,
                                             [&] {
                                                 // The callback replaces the input while the stage is
                                                 // under way. An empty changedInput means leave the
                                                 // file alone, so this helper cannot play a file that
                                                 // becomes empty.
                                                 if (!changedInput.empty())
                                                     writeBytes(input, changedInput);
                                             }),
                 {}};
    // The writer is closed before the file is read back; bytes still held in a buffer would
    // otherwise be missing from the comparison.
    EXPECT_EQ(testsupport::problemText(report.close()), "");
    run.report = readBytes(reportPath);
    return run;
}

// Every test here gets default regional symbols and a scratch directory of its own, where reports
// and made-up inputs are written.
class DataStage : public ::testing::Test {
protected:
    // The symbols are state shared by the whole process. They are set before each test so that the
    // expected texts, such as 0.67458 with its point, depend neither on the machine's settings nor
    // on a test run earlier.
    void SetUp() override { platform::setUserSymbols(platform::RegionalSymbols{}); }
    testsupport::ScratchDir dir;
};

// Most editors save UTF-8 without a mark: the same data in that form gives
// the same report, names included (in the report's code page 932).
TEST_F(DataStage, Utf8FileWithoutAMarkGivesTheSameReportAsItsShiftJisForm)
{
    const std::string sjisPath = testsupport::fixturePath("survey_sjis.txt");
    // The UTF-8 fixture was converted from the Shift-JIS one with glibc's iconv.
    const std::string utf8Path = testsupport::fixturePath("survey_utf8.txt");
    // Were the two fixtures the same bytes, the equality of the reports below would hold trivially
    // and say nothing about the encoding.
    ASSERT_NE(readBytes(utf8Path), readBytes(sjisPath)) << "the fixture must hold non-ASCII text";

    const StageRun fromSjis = runStage(sjisPath, dir.file("report-sjis.txt"));
    const StageRun fromUtf8 = runStage(utf8Path, dir.file("report-utf8.txt"));
    ASSERT_EQ(fromUtf8.outcome.end, engine::DataStageEnd::ready);
    // The first line names the input path, which differs between the runs, so the comparison
    // starts at the first CR LF. In a report without one, find gives npos and substr throws, so
    // two broken reports cannot pass as equal empty texts.
    const auto afterFirstLine = [](const std::string& r) { return r.substr(r.find("\r\n")); };
    EXPECT_EQ(afterFirstLine(fromUtf8.report), afterFirstLine(fromSjis.report));
    // Equal reports could both hold the same wrong names, so the bytes are pinned too. In code
    // page 932 the second byte of a character may be an ASCII letter: here l and i each complete a
    // character begun by 0x92.
    EXPECT_NE(fromUtf8.report.find("Variable Names... \x8a\xc3\x82\xb3, \x92" "l\x92" "i\r\n"), std::string::npos);
}

// The head is compared whole, then the data set behind it. Cases are numbered from 0, and the line
// for case 10 is absent from the echo although the case counts: X[10] = 3 and Y[10] = 4 are in the
// vectors below, and the proportions are taken over 20.
TEST_F(DataStage, SuccessHeadWithJapaneseNamesAndTheEchoGapAtTwentyCases)
{
    const std::string input = testsupport::fixturePath("survey_sjis.txt");
    const StageRun run = runStage(input, dir.file("report.txt"));

    // 甘さ and 値段 in code page 932.
    const std::string names = "\x8a\xc3\x82\xb3, \x92" "l\x92" "i";
    // Pearson r = 9 / sqrt(10 * 17.8) by hand; quantiles of 0.25, 0.75, 0.1,
    // 0.3 and 0.7 from normal tables. Case 10 is the one not echoed.
    const std::string expected = crlf({
        "Input Data File = " + input, "", "", "Kx = 3", "Ky = 4", "",
        "Variable Names... " + names, "", "Data...",
        "    0:     2    3", "    1:     1    1", "    2:     3    4", "    3:     2    2",
        "    4:     2    4", "    5:     1    2", "    6:     3    3", "    7:     2    3",
        "    8:     1    1", "    9:     2    3",
        "   11:     2    4", "   12:     1    3", "   13:     2    3", "   14:     2    2",
        "   15:     3    3", "   16:     1    2", "   17:     2    4", "   18:     3    4",
        "   19:     2    3",
        "", "Correlation coefficient = 0.67458", "",
        "Cumx[0] = 0.25000", "Cumx[1] = 0.75000", "",
        "Cumy[0] = 0.10000", "Cumy[1] = 0.30000", "Cumy[2] = 0.70000", "",
        "Cx[0] = -0.67449", "Cx[1] = 0.67449", "",
        "Cy[0] = -1.28155", "Cy[1] = -0.52440", "Cy[2] = 0.52440"});
    EXPECT_EQ(run.report, expected);

    ASSERT_EQ(run.outcome.end, engine::DataStageEnd::ready);
    const engine::DataSet& d = run.outcome.data;
    EXPECT_EQ(d.N, 20);
    EXPECT_EQ(d.X, (std::vector<std::int32_t>{2, 1, 3, 2, 2, 1, 3, 2, 1, 2,
                                              3, 2, 1, 2, 2, 3, 1, 2, 3, 2}));
    EXPECT_EQ(d.Y, (std::vector<std::int32_t>{3, 1, 4, 2, 4, 2, 3, 3, 1, 3,
                                              4, 4, 3, 3, 2, 3, 2, 4, 4, 3}));
    // The report shows five decimals, the data set has to hold the full value. By hand: five codes
    // 1, ten codes 2 and five codes 3 give X a mean of 2 and a sum of squares of 10; Y has a mean
    // of 2.9 and a sum of squares of 186 - 20 * 2.9 * 2.9 = 17.8.
    EXPECT_NEAR(d.r, 9.0 / std::sqrt(178.0), 1e-15);
    // K categories have K - 1 thresholds: two for Kx = 3 and three for Ky = 4. The cumulative
    // proportion of the last category is 1 and has no finite quantile, so it has no entry.
    const std::vector<double> cx = {-0.6744897501960817, 0.6744897501960817};
    const std::vector<double> cy = {-1.2815515655446008, -0.5244005127080407, 0.5244005127080407};
    // The loops below index the data set by the length of the expected vectors, so a wrong size
    // must end the test before them.
    ASSERT_EQ(d.Cx.size(), cx.size());
    ASSERT_EQ(d.Cy.size(), cy.size());
    for (std::size_t j = 0; j < cx.size(); ++j)
        EXPECT_NEAR(d.Cx[j], cx[j], 1e-10) << j;
    for (std::size_t j = 0; j < cy.size(); ++j)
        EXPECT_NEAR(d.Cy[j], cy[j], 1e-10) << j;
}

// The number after "Data error." counts the faults and is not a line number. The faulty text
// stands between the angle brackets with its tab and spaces unchanged, and neither the sizes nor
// the names follow the path line.
TEST_F(DataStage, DataErrorsListEveryFaultyLineAsReadAndStopTheHead)
{
    const std::string input = testsupport::fixturePath("two_faulty_lines.txt");
    const StageRun run = runStage(input, dir.file("report.txt"));
    EXPECT_EQ(run.report, crlf({"Input Data File = " + input, "",
                                "Data error.1", "             <3\t0, 2>",
                                "Data error.2", "             <7 4 1>"}));
    EXPECT_EQ(run.outcome.end, engine::DataStageEnd::dataErrors);
    // The faults are already written in the report, so the outcome carries neither a refusal nor
    // an input problem. A caller has to go by the end value to learn that the stage stopped.
    EXPECT_FALSE(run.outcome.refusal);
    EXPECT_FALSE(run.outcome.inputProblem);
}

// 1/64 has an exact binary form, so the tie at the fifth decimal is a real one: rounding half to
// even would print 0.01562, the report must print 0.01563.
TEST_F(DataStage, OneCaseInSixtyFourRoundsHalfAwayFromZero)
{
    // The input's layout: lines of a single slash part the declared sizes, the names and the data
    // block, and a data line holds a label and two codes.
    std::string text = "/\n2 2\n/\nn a b\n/\n";
    // Case 0 alone has code 1 in the first variable, which makes its proportion 1/64. The second
    // variable has code 1 in the 32 odd cases, hence 0.5. The cases share the label c, so labels
    // need not differ.
    for (int i = 0; i < 64; ++i)
        text += std::string("c") + (i == 0 ? " 1 " : " 2 ") + (i % 2 ? "1" : "2") + "\n";
    text += "/\n";
    const std::string input = dir.file("in.txt");
    writeBytes(input, text);
    const StageRun run = runStage(input, dir.file("report.txt"));

    // 1/64 = 0.015625 lies halfway between 0.01562 and 0.01563.
    EXPECT_NE(run.report.find("\r\nCumx[0] = 0.01563\r\n"), std::string::npos) << run.report;
    EXPECT_NE(run.report.find("\r\nCumy[0] = 0.50000\r\n"), std::string::npos);
    // The quantile of 1/64 is -2.1538746940614555; 0.5 gives 0 exactly.
    EXPECT_NE(run.report.find("\r\nCx[0] = -2.15387\r\n"), std::string::npos);
    // The needle starts at a line break and takes in the whole line, so "-0.00000" would not
    // match.
    EXPECT_NE(run.report.find("\r\nCy[0] = 0.00000\r\n"), std::string::npos);
    ASSERT_EQ(run.outcome.end, engine::DataStageEnd::ready);
    // Comparing doubles takes -0.0 and 0.0 as equal; it is the report line checked above that
    // rules out a minus sign.
    EXPECT_EQ(run.outcome.data.Cy, std::vector<double>{0.0});
}

// Data the estimation cannot use: the head goes through the proportions, then
// one line says why, and no threshold is computed.
struct Degenerate {
    // Becomes the last part of the test's name, so gtest requires it to be unique among the rows
    // and made of letters and digits.
    const char* name;
    std::string input;
    // The first line holds the path in the scratch directory, known only when the test runs, so
    // the rows leave it out.
    std::vector<std::string> afterInputLine;  // the report after its first line
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Degenerate.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Degenerate& row, std::ostream* os) { *os << row.name; }

class DegenerateData : public DataStage, public ::testing::WithParamInterface<Degenerate> {};

// An empty first category gives Cumx[0] = 0 and an empty last one gives Cumy[1] = 1; the normal
// quantiles of 0 and 1 are infinite, so no usable threshold exists. With no cases the proportions
// themselves are NaN. In each row the proportions are still written, and the reason follows as the
// last line.
TEST_P(DegenerateData, ReportEndsWithTheReasonBeforeAnyThreshold)
{
    const std::string input = dir.file("in.txt");
    writeBytes(input, GetParam().input);
    const StageRun run = runStage(input, dir.file("report.txt"));

    std::vector<std::string> lines = {"Input Data File = " + input};
    lines.insert(lines.end(), GetParam().afterInputLine.begin(), GetParam().afterInputLine.end());
    EXPECT_EQ(run.report, crlf(lines));
    EXPECT_EQ(run.outcome.end, engine::DataStageEnd::cannotEstimate);
    // The refusal in the outcome must word the same sentence as the report's last line, so that
    // the two cannot drift apart.
    EXPECT_EQ(testsupport::refusalLine(run.outcome), lines.back());
}

// Fits just the rows that declare 3 and 2 categories and name the variables a and b; the other
// rows write their head out in full.
const std::vector<std::string> headAB = {"", "", "Kx = 3", "Ky = 2", "",
                                         "Variable Names... a, b", "", "Data..."};

// The first list is taken by value, so appending to it leaves headAB unchanged for the next row.
std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// r = 0.5 / sqrt(0.75) for the codes (2,1) (3,2) (3,2) (2,2) and their mirror.
INSTANTIATE_TEST_SUITE_P(
    Refusals, DegenerateData,
    ::testing::Values(
        Degenerate{"EmptyFirstCategory", "/\n3 2\n/\nn a b\n/\n1 2 1\n2 3 2\n3 3 2\n4 2 2\n/\n",
                   join(headAB, {"    0:     2    1", "    1:     3    2", "    2:     3    2",
                                 "    3:     2    2", "", "Correlation coefficient = 0.57735", "",
                                 "Cumx[0] = 0.00000", "Cumx[1] = 0.50000", "", "Cumy[0] = 0.25000", "",
                                 "The estimation cannot run: category 1 of the first variable has no cases."})},
        Degenerate{"EmptyLastCategory", "/\n2 3\n/\nn a b\n/\n1 1 1\n2 2 2\n3 2 2\n4 1 2\n/\n",
                   {"", "", "Kx = 2", "Ky = 3", "", "Variable Names... a, b", "", "Data...",
                    "    0:     1    1", "    1:     2    2", "    2:     2    2", "    3:     1    2",
                    "", "Correlation coefficient = 0.57735", "", "Cumx[0] = 0.50000", "",
                    "Cumy[0] = 0.25000", "Cumy[1] = 1.00000", "",
                    "The estimation cannot run: category 3 of the second variable has no cases."}},
        Degenerate{"NoCases", "/\n2 2\n/\nn a b\n/\n/\n",
                   {"", "", "Kx = 2", "Ky = 2", "", "Variable Names... a, b", "", "Data...", "",
                    "Correlation coefficient = NaN", "", "Cumx[0] = NaN", "", "Cumy[0] = NaN", "",
                    "The estimation cannot run: the data block has no cases."}},
        Degenerate{"OneCategory", "/\n1 2\n/\nn a b\n/\n1 1 1\n2 1 2\n3 1 2\n/\n",
                   {"", "", "Kx = 1", "Ky = 2", "", "Variable Names... a, b", "", "Data...",
                    "    0:     1    1", "    1:     1    2", "    2:     1    2", "",
                    "Correlation coefficient = NaN", "", "", "Cumy[0] = 0.33333", "",
                    "The estimation cannot run: the first variable has only one category."}},
        Degenerate{"ConstantCodes", "/\n3 2\n/\nn a b\n/\n1 2 1\n2 2 2\n3 2 2\n4 2 1\n/\n",
                   join(headAB, {"    0:     2    1", "    1:     2    2", "    2:     2    2",
                                 "    3:     2    1", "", "Correlation coefficient = NaN", "",
                                 "Cumx[0] = 0.00000", "Cumx[1] = 1.00000", "", "Cumy[0] = 0.50000", "",
                                 "The estimation cannot run: the correlation coefficient is not a "
                                 "number, because all codes of the first variable are equal."})}),
    [](const auto& info) { return std::string(info.param.name); });

// The first version of the file has no fault, so the problem can come from the second reading
// alone.
TEST_F(DataStage, FileChangedBeforeTheSecondPassReturnsTheProblemForTheReportsLastLine)
{
    const std::string input = dir.file("in.txt");
    writeBytes(input, "/\n2 2\n/\nn a b\n/\n1 1 1\n2 2 2\n3 1 2\n/\n");
    // Between the passes the third data line (line 8) loses a field.
    const StageRun run =
        runStage(input, dir.file("report.txt"), "/\n2 2\n/\nn a b\n/\n1 1 1\n2 2 2\n3 1\n/\n");

    // The stage leaves the report's last line to the front end, which words
    // the problem it returns.
    EXPECT_EQ(run.outcome.end, engine::DataStageEnd::inputChanged);
    // Nothing of the head may be there, since sizes or names written from the first reading could
    // disagree with the changed file.
    EXPECT_EQ(run.report, crlf({"Input Data File = " + input, ""}));
    ASSERT_TRUE(run.outcome.inputProblem.has_value());
    EXPECT_EQ(run.outcome.inputProblem->line, 8);
    EXPECT_EQ(texts::inputChangedLine(input, *run.outcome.inputProblem, platform::RegionalSymbols{}),
              "The input data file changed while it was read: " + input
                  + ", line 8: this data line has fewer than three fields (a case label and two codes)");
}

// Both bounds belong to the accepted range: 1 and 1000 pass, 0 and 1001 do not. The largest 32-bit
// value is among the rows, so the check has to come out right without overflowing.
TEST(DeclaredSizes, BelowOneOrBeyondTheLimitAreRefusedWithTheValue)
{
    struct Row {
        std::int32_t kx, ky;
        const char* mentions;  // empty: accepted
    } rows[] = {
        {2, 2, ""},
        {1, 1, ""},  // passes here; the run refuses it once the proportions are written
        {1000, 3, ""},
        {0, 3, "declares 0 categories for the first variable"},
        {3, -2, "declares -2 categories for the second variable"},
        {1001, 3, "declares 1001 categories for the first variable"},
        {3, 2'147'483'647, "at most 1000 "},
    };
    for (const Row& row : rows) {
        engine::InputHeader header;
        header.Kx = row.kx;
        header.Ky = row.ky;
        const std::optional<engine::InputProblem> problem = engine::refuseDeclaredSizes(header);
        if (*row.mentions == '\0') {
            // gtest evaluates the streamed message only when the expectation fails, and then there
            // is a problem to dereference.
            EXPECT_FALSE(problem.has_value()) << row.kx << " " << row.ky << ": " << texts::inputProblemText(*problem, platform::userSymbols());
            continue;
        }
        ASSERT_TRUE(problem.has_value()) << row.kx << " " << row.ky;
        EXPECT_EQ(problem->line, std::nullopt) << "about the header's sizes, not a line of data";
        const std::string why = texts::describeInputProblem("/d/in.txt", *problem, platform::userSymbols());
        // Searching backwards from position 0 can match at the start alone, which makes this a
        // test of the prefix.
        EXPECT_EQ(why.rfind("/d/in.txt: the header line declares ", 0), 0u) << why;
        // The blank that ends "at most 1000 " keeps the limit from matching the beginning of a
        // longer number.
        EXPECT_NE(why.find(row.mentions), std::string::npos) << why;
    }
}

// other.txt has the same content as the input and must still count as another file: identity
// decides, not the bytes. Paths that do not exist yet, even in a missing directory, must give
// false rather than an error.
TEST(SameFile, OtherNamesAndLinksOfTheInputAreTheInput)
{
    namespace fs = std::filesystem;
    testsupport::ScratchDir dir;
    const std::string input = dir.file("in.txt");
    writeBytes(input, "data");
    writeBytes(dir.file("other.txt"), "data");
    // Windows makes symbolic links for administrators only (mingw's library
    // not at all): there the row of the link is left out.
    std::error_code noLink;
    // The overload with an error code does not throw; the code is kept to decide below whether the
    // link's row applies.
    fs::create_symlink(input, dir.file("soft.txt"), noLink);
#ifndef _WIN32
    ASSERT_FALSE(noLink) << noLink.message();
#endif
    fs::create_hard_link(input, dir.file("hard.txt"));
    // The directory has to exist for "sub/../in.txt" to resolve through the file system.
    fs::create_directory(dir.file("sub"));

    const struct {
        std::string report;
        bool same;
    } rows[] = {
        {input, true},
        {dir.file("sub/../in.txt"), true},
        {dir.file("./in.txt"), true},
        {dir.file("soft.txt"), true},
        {dir.file("hard.txt"), true},
        {dir.file("other.txt"), false},
        {dir.file("new.txt"), false},
        {dir.file("missing/new.txt"), false},
    };
    for (const auto& row : rows)
        if (!(noLink && row.report == dir.file("soft.txt"))) {
            EXPECT_EQ(engine::isSameFile(input, row.report), row.same) << row.report;
        }
}

}  // namespace
