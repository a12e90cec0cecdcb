// The matrix command given files as users have them (tests/import/fixtures):
// item names that need quotes after --items, Western Windows Excel's CSV.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/matrix_arguments.h"
#include "cli/program.h"

namespace {

// Checks how the matrix command takes names and bytes that are not plain: the first test calls the
// argument parser directly, the others run the program on fixture files and compare its exit
// status, its error text and the files it saved. The expected strings are tied to the fixtures'
// column names and counts, so a changed fixture needs changed strings here.
const std::string kFixtures = POLYCHORIC_SOURCE_DIR "/tests/import/fixtures/";

struct MatrixImport : ::testing::Test {
    testsupport::ScratchDir scratch;
    testsupport::ProgramRun run(const std::vector<std::string>& args)
    {
        std::vector<std::string> all{"matrix"};
        all.insert(all.end(), args.begin(), args.end());
        // The folder given here receives the captured streams; gtest builds a new fixture for each
        // test, so runs of different tests do not share it.
        return testsupport::runProgram(all, scratch.file(""));
    }
};

TEST(MatrixArguments, ItemsTakeQuotedNamesAndBlanksAfterCommas)
{
    struct Case {
        std::string typed;
        std::vector<std::string> expected;
    } cases[] = {
        {"\"Q1, taste\",Q4", {"Q1, taste", "Q4"}},
        {"q1, q2", {"q1", "q2"}},
    };
    for (const Case& c : cases) {
        const auto parsed = cli::parseMatrixArguments({"data.csv", "--out", "r", "--items", c.typed});
        ASSERT_TRUE(std::holds_alternative<cli::MatrixRequest>(parsed)) << c.typed;
        EXPECT_EQ(std::get<cli::MatrixRequest>(parsed).items, c.expected) << c.typed;
    }
    // The quote opens before Q1 and nothing closes it, so the comma no longer separates and the
    // message shows the rest of the list as one name.
    const auto unclosed = cli::parseMatrixArguments({"data.csv", "--out", "r", "--items", "\"Q1, taste,Q4"});
    ASSERT_TRUE(std::holds_alternative<cli::UsageError>(unclosed));
    EXPECT_EQ(std::get<cli::UsageError>(unclosed).message,
              "--items \"Q1, taste,Q4: the quote before Q1, taste,Q4 is not closed");
}

TEST_F(MatrixImport, AnItemWhoseNameHoldsACommaCanBeNamed)
{
    const std::string data = kFixtures + "comma_in_name.csv";
    auto r = run({data, "--out", scratch.file("named"), "--items", "\"Q1, taste\", Q4", "--quiet"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string pairs = testsupport::readBytes(scratch.file("named-pairs.csv"));
    EXPECT_NE(pairs.find("\n\"Q1, taste\",Q4,40,4,4,"), std::string::npos) << pairs;

    // A name not found: the list of columns quotes the one with a comma, so
    // that it can be copied into --items.
    r = run({data, "--out", scratch.file("typo"), "--items", "Q1,Q4"});
    // Q1 is the beginning of "Q1, taste" and still does not match: names are compared whole.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("there is no column named \"Q1\"; the columns are id, \"Q1, taste\", Q2, Q4."),
              std::string::npos) << r.err;
}

TEST_F(MatrixImport, WesternExcelsCsvIsReadAndTheEncodingCanBeChosen)
{
    const std::string data = kFixtures + "excel_western_1252.csv";
    auto r = run({data, "--out", scratch.file("western"), "--quiet"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string matrix = testsupport::readBytes(scratch.file("western-matrix.csv"));
    // The header is compared as UTF-8 up to the first line end, so a byte order mark before the
    // empty corner cell would fail here.
    EXPECT_EQ(matrix.substr(0, matrix.find('\n')), ",Geschmack,Gr\u00F6\u00DFe,Preis (\u20AC)");

    // Chosen as UTF-8, the same bytes are refused at the line that is not.
    r = run({data, "--out", scratch.file("utf8"), "--encoding", "utf-8"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(data + ": line 2 cannot be read as UTF-8"), std::string::npos) << r.err;

    r = run({data, "--out", scratch.file("latin"), "--encoding", "latin-1"});
    // An unknown encoding name is a usage mistake, exit 2; a file that does not fit a known
    // encoding gives 1.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--encoding latin-1: give utf-8, shift-jis or windows-1252"), std::string::npos) << r.err;
}

}  // namespace
