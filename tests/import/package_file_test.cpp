// SPSS and Stata files written with ReadStat's writer and read back: value
// labels as category names, each package's kinds of missing answers, text
// and date variables.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>
#include <variant>

#include "support/scratch_dir.h"
#include "import/data_file.h"
#include "import/item_coding.h"
#include "texts/import_text.h"
#if POLYCHORIC_HAVE_READSTAT
#include "import/package_writer.h"
#include "texts/package_write_text.h"

namespace {

using import::PackageFormat;
using import::RawCell;
using import::WrittenVariable;

// Written as a variable's value, this becomes the package's plain missing answer: system-missing
// in SPSS and the dot in Stata.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

import::ItemSet readItems(const std::string& path, const std::vector<std::string>& chosen = {})
{
    // Reads and codes a file in one step for tests that expect both to succeed. A problem in
    // either step is recorded with its message and an empty set is returned. ADD_FAILURE is used
    // because the fatal ASSERT macros cannot return from a function that has a result.
    auto raw = import::readDataFile(path);
    if (auto* p = std::get_if<import::ImportProblem>(&raw)) {
        ADD_FAILURE() << texts::importProblemText(*p);
        return {};
    }
    auto set = import::chooseItems(std::get<import::RawTable>(raw), chosen);
    if (auto* p = std::get_if<import::ImportProblem>(&set)) {
        ADD_FAILURE() << texts::importProblemText(*p);
        return {};
    }
    return std::get<import::ItemSet>(set);
}

TEST(PackageFile, SpssLabelsSystemAndUserMissingValues)
{
    testsupport::ScratchDir dir;
    const std::string path = dir.file("survey.sav");
    // The braces hold, in order, the name, the numbers, the texts, the value labels, the values
    // declared missing, the tagged missing cells and the display format. Here 9 has a label and is
    // also declared missing.
    WrittenVariable q1{"q1", {1, 2, kNaN, 3, 9, 2}, {}, {{1, "disagree"}, {2, "neutral"}, {3, "agree"}, {9, "no answer"}},
                       {9}, {}, ""};
    WrittenVariable q2{"q2", {2, 2, 1, 1, 3, kNaN}, {}, {}, {}, {}, ""};
    // A text variable leaves the numbers empty and fills the third field instead.
    WrittenVariable name{"name", {}, {"a", "b", "c", "d", "e", "f"}, {}, {}, {}, ""};
    // The numbers are three distinct whole values that would otherwise look like an answer scale;
    // the DATE11 format marks them as dates.
    WrittenVariable day{"day", {22000, 22001, 22002, 22000, 22001, 22002}, {}, {}, {}, {}, "DATE11"};
    const auto unwritten = import::writePackageFile(path, PackageFormat::spss, {q1, q2, name, day});
    // The writer returns a problem on failure and nothing on success. The message is evaluated
    // only when the assertion fails, so the dereference never meets an empty result.
    ASSERT_FALSE(unwritten) << texts::packageWriteProblemText(path, *unwritten);

    const import::ItemSet set = readItems(path);
    EXPECT_EQ(set.rows, 6);
    ASSERT_EQ(set.items.size(), 2u);
    EXPECT_EQ(set.items[0].name, "q1");
    // 9 is declared missing: it is no category, and its label names none.
    EXPECT_EQ(set.items[0].codes, (std::vector<std::int32_t>{1, 2, 0, 3, 0, 2}));
    EXPECT_EQ(set.items[0].categories, (std::vector<std::string>{"disagree", "neutral", "agree"}));
    // Without labels the categories are named by the numbers themselves, and the NaN in the last
    // row becomes 0.
    EXPECT_EQ(set.items[1].codes, (std::vector<std::int32_t>{2, 2, 1, 1, 3, 0}));
    EXPECT_EQ(set.items[1].categories, (std::vector<std::string>{"1", "2", "3"}));
    ASSERT_EQ(set.skipped.size(), 2u);
    EXPECT_EQ(set.skipped[0].name, "name");
    EXPECT_TRUE(std::holds_alternative<import::skip::HoldsText>(set.skipped[0].reason));
    EXPECT_EQ(set.skipped[1].name, "day");
    EXPECT_TRUE(std::holds_alternative<import::skip::DatesOrTimes>(set.skipped[1].reason));
}

TEST(PackageFile, StataDotAndTaggedMissingValues)
{
    testsupport::ScratchDir dir;
    const std::string path = dir.file("survey.dta");
    // The pair {4, 'a'} puts the tagged missing value .a into row 4, counted from 0, in place of
    // the 5 listed there. That row is therefore expected as code 0, like the NaN in row 2.
    WrittenVariable a{"a", {4, 5, kNaN, 6, 5, 4}, {}, {{4, "low"}, {5, "mid"}, {6, "high"}}, {}, {{4, 'a'}}, ""};
    // Row 0 holds .z instead of its 1. The remaining values are 0 and 1, coded 1 and 2, so an
    // answer of 0 must not be confused with code 0 for missing.
    WrittenVariable b{"b", {1, 0, 1, 0, kNaN, 1}, {}, {}, {}, {{0, 'z'}}, ""};
    const auto unwritten = import::writePackageFile(path, PackageFormat::stata, {a, b});
    ASSERT_FALSE(unwritten) << texts::packageWriteProblemText(path, *unwritten);

    const import::ItemSet set = readItems(path);
    ASSERT_EQ(set.items.size(), 2u);
    EXPECT_EQ(set.items[0].codes, (std::vector<std::int32_t>{1, 2, 0, 3, 0, 1}));  // . and .a
    EXPECT_EQ(set.items[0].categories, (std::vector<std::string>{"low", "mid", "high"}));
    EXPECT_EQ(set.items[1].codes, (std::vector<std::int32_t>{0, 1, 2, 1, 0, 2}));  // .z and .

    // A label set whose name fills most of its field (the writer names it
    // labels_ and the variable): read whole, it still finds its labels.
    const std::string longName = dir.file("long.dta");
    // Only the name changes, so the same three labels are expected again.
    a.name = "satisfaction_with_the_course_materials_overall_x";
    const auto longUnwritten = import::writePackageFile(longName, PackageFormat::stata, {a, b});
    ASSERT_FALSE(longUnwritten) << texts::packageWriteProblemText(longName, *longUnwritten);
    EXPECT_EQ(readItems(longName).items[0].categories, (std::vector<std::string>{"low", "mid", "high"}));
}

// A .zsav holds its cases compressed with zlib (its header says $FL3): the
// same answers come out as from the plain file.
TEST(PackageFile, CompressedSpssReadsAsThePlainFile)
{
    testsupport::ScratchDir dir;
    WrittenVariable q1{"q1", {}, {}, {{1, "no"}, {2, "maybe"}, {3, "yes"}}, {9}, {}, ""};
    WrittenVariable q2{"q2", {}, {}, {}, {}, {}, ""};
    for (int r = 0; r < 300; ++r) {
        // Rows 4, 33, 62 and so on get the declared missing 9, and the others cycle through 1, 2,
        // 3. The two variables use different periods, so their gaps mostly fall in different rows.
        q1.values.push_back(r % 29 == 4 ? 9.0 : 1 + r % 3);
        // Integer division makes the value change every third row: rows 0 to 2 hold 1 and rows 3
        // to 5 hold 2. Row 6 is missing and rows 7 and 8 hold 3.
        q2.values.push_back(r % 31 == 6 ? kNaN : 1 + (r / 3) % 4);
    }
    const std::string plain = dir.file("survey.sav");
    const std::string compressed = dir.file("survey.zsav");
    // Both files are written with the same format and the same variables; the extension alone asks
    // for compression.
    for (const std::string& path : {plain, compressed}) {
        const auto unwritten = import::writePackageFile(path, PackageFormat::spss, {q1, q2});
        ASSERT_FALSE(unwritten) << texts::packageWriteProblemText(path, *unwritten);
    }
    // Makes sure the second file really is in the compressed form. Otherwise the comparison below
    // would set two plain files against each other and prove nothing.
    ASSERT_EQ(testsupport::readBytes(compressed).substr(0, 4), "$FL3");

    const import::ItemSet want = readItems(plain);
    const import::ItemSet got = readItems(compressed);
    ASSERT_EQ(got.items.size(), 2u);
    EXPECT_EQ(got.rows, 300);
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(got.items[k].codes, want.items[k].codes) << k;
        EXPECT_EQ(got.items[k].categories, want.items[k].categories) << k;
    }
    // Checked against fixed names as well, because two files read wrongly in the same way would
    // still agree with each other.
    EXPECT_EQ(got.items[0].categories, (std::vector<std::string>{"no", "maybe", "yes"}));
}

TEST(PackageFile, SpssValueThatIsNoCodeIsRefusedByCase)
{
    testsupport::ScratchDir dir;
    const std::string path = dir.file("typo.sav");
    WrittenVariable q{"q", {1, 2, 3, 2.5, 1, 2, 3}, {}, {}, {}, {}, ""};
    const auto unwritten = import::writePackageFile(path, PackageFormat::spss, {q});
    ASSERT_FALSE(unwritten) << texts::packageWriteProblemText(path, *unwritten);
    auto raw = import::readDataFile(path);
    // Reading succeeds, since 2.5 is a valid number in the file. The refusal comes from
    // chooseItems, where the values have to be category codes.
    ASSERT_TRUE(std::holds_alternative<import::RawTable>(raw));
    auto set = import::chooseItems(std::get<import::RawTable>(raw), {});
    ASSERT_TRUE(std::holds_alternative<import::ImportProblem>(set));
    // The fourth value is reported as case 4 with no line number, unlike a CSV row, because a
    // package file has no text lines to point to.
    EXPECT_EQ(texts::importProblemText(std::get<import::ImportProblem>(set)),
              path + ": case 4, column 1 (q): \"2.5\" is neither a whole number nor a labelled value; "
                     "an item's answers must be category codes.");
}

TEST(PackageFile, AFolderThatDoesNotExistIsNamedAndNothingIsWritten)
{
    testsupport::ScratchDir dir;
    // The test does not create the folder "missing", so the writer has nowhere to put the file.
    const std::string path = dir.file("missing/q.sav");
    WrittenVariable q{"q", {1, 2, 3}, {}, {}, {}, {}, ""};
    const auto unwritten = import::writePackageFile(path, PackageFormat::spss, {q});
    // Here a returned problem is the expected outcome, the reverse of the other tests.
    ASSERT_TRUE(unwritten);
    EXPECT_TRUE(std::holds_alternative<import::package_write::CannotCreate>(*unwritten));
    // Reading the same path must fail too, which would not happen had a complete file been left
    // there.
    EXPECT_TRUE(std::holds_alternative<import::ImportProblem>(import::readDataFile(path)));
}

TEST(PackageFile, AFileThatIsNoneOfItsKindIsRefusedByName)
{
    testsupport::ScratchDir dir;
    for (const char* name : {"fake.sav", "fake.dta"}) {
        const std::string path = dir.file(name);
        // Plain CSV text under a package's extension: the extension picks the reader, and the
        // contents then fail to parse.
        testsupport::writeBytes(path, "q1,q2\n1,2\n");
        auto raw = import::readDataFile(path);
        ASSERT_TRUE(std::holds_alternative<import::ImportProblem>(raw)) << name;
        const std::string& m = texts::importProblemText(std::get<import::ImportProblem>(raw));
        // rfind with position 0 gives 0 only if the message starts with this prefix. The rest of
        // the message is left open.
        EXPECT_EQ(m.rfind(path + ": cannot be read as ", 0), 0u) << m;
    }
}

// Damaged files the fuzz target found (fuzz/regressions/package_import/):
// one whose second variable has no name, one whose label set's name has no
// end, one whose header claims billions of cases. Each is read or refused by name; neither may bring the reader down.
TEST(PackageFile, DamagedFilesAreReadOrRefusedByName)
{
    // The examples directory comes from a macro set at build time, and the damaged files are
    // reached from its parent folder.
    const std::string folder = std::string(POLYCHORIC_EXAMPLES_DIR) + "/../fuzz/regressions/package_import/";
    const std::string nameless = folder + "stata_variable_without_name.dta";
    auto raw = import::readPackageFile(nameless, import::PackageFormat::stata);
    // The message takes the problem out of raw, which is valid because it is evaluated only when
    // raw does not hold a table.
    ASSERT_TRUE(std::holds_alternative<import::RawTable>(raw)) << texts::importProblemText(std::get<import::ImportProblem>(raw));
    std::vector<std::string> names;
    for (const import::RawColumn& c : std::get<import::RawTable>(raw).columns)
        names.push_back(c.name);
    // The nameless variable is called by its position counted from 1, and the variables after it
    // keep their own names and order.
    EXPECT_EQ(names, (std::vector<std::string>{"id", "variable 2", "b", "same", "note", "visit"}));

    // Its label set's name fills the whole field with no zero byte after it.
    const std::string unended = folder + "stata_label_set_name_without_end.dta";
    raw = import::readPackageFile(unended, import::PackageFormat::stata);
    // Either outcome passes: a table needs no further check, and a refusal must begin with the
    // file's path. Reaching the next statement shows that the reader survived.
    if (auto* p = std::get_if<import::ImportProblem>(&raw)) {
        EXPECT_EQ(texts::importProblemText(*p).rfind(unended + ": ", 0), 0u) << texts::importProblemText(*p);
    }

    const std::string claims = folder + "spss_claims_billions_of_cases.sav";
    raw = import::readPackageFile(claims, import::PackageFormat::spss);
    // Unlike the file before it, this one must be refused.
    ASSERT_TRUE(std::holds_alternative<import::ImportProblem>(raw));
    EXPECT_EQ(texts::importProblemText(std::get<import::ImportProblem>(raw)).rfind(claims + ": cannot be read as an SPSS data file: ", 0),
              0u)
        << texts::importProblemText(std::get<import::ImportProblem>(raw));
}

}  // namespace

#else

// Without ReadStat the file is refused by name, whatever it holds, and the
// message says what this build reads instead.
TEST(PackageFile, ThisBuildNamesTheFileAndReadsCsvAndTsvOnly)
{
    testsupport::ScratchDir dir;
    // No file is created at these paths, so the refusal can depend on the name alone. The capital
    // letters in survey.ZSAV check that the extension is matched whatever its case.
    for (const char* name : {"survey.sav", "survey.ZSAV", "survey.dta"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.file(name);
        const auto raw = import::readDataFile(path);
        const auto* p = std::get_if<import::ImportProblem>(&raw);
        // Has to stop the test here, because p is dereferenced in the lines below.
        ASSERT_NE(p, nullptr);
        EXPECT_NE(texts::importProblemText(*p).find(path), std::string::npos) << texts::importProblemText(*p);
        EXPECT_NE(texts::importProblemText(*p).find("CSV and TSV files only"), std::string::npos) << texts::importProblemText(*p);
    }
}

#endif
