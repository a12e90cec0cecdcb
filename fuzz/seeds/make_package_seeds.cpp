// Writes the seed inputs of the package_import fuzz target: small SPSS and
// Stata files that reach each path of the reader (value labels, SPSS
// user-missing codes, Stata's .a to .z, string and date variables, a wide
// identifier column, a column with a single value). Build the target
// make_package_seeds and run it from the source folder:
//   build/make_package_seeds fuzz/corpus/package_import
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "import/package_writer.h"
#include "texts/package_write_text.h"

namespace {

// A gap in a list of numbers is written as NaN, so it keeps its row.
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

import::WrittenVariable numbers(std::string name, std::vector<double> values)
{
    import::WrittenVariable v;
    v.name = std::move(name);
    v.values = std::move(values);
    return v;
}

// Builds three variables of eight rows each. The 9 in q2 is marked as missing in a different way
// for each format: by a tag on the cell for Stata, by a user-missing code for SPSS.
std::vector<import::WrittenVariable> labelledItems(bool stata)
{
    const std::vector<import::ValueLabel> agree = {{1, "disagree"}, {2, "neither"}, {3, "agree"}, {9, "no answer"}};
    auto q1 = numbers("q1", {1, 2, 3, 3, 2, 1, kMissing, 3});
    auto q2 = numbers("q2", {1, 2, 2, 3, 3, 1, 2, 9});
    q1.labels = agree;
    q2.labels = agree;
    // The 7 points to the row of the 9, counted from zero; no cell of q2 holds the value 7.
    if (stata)
        q2.tagged = {{7, 'a'}};
    else
        q2.userMissing = {9};
    // q3 gets no labels, so categories known only by their numbers are covered as well.
    auto q3 = numbers("q3", {2, 1, 2, 1, 2, 1, 2, 1});
    return {q1, q2, q3};
}

std::vector<import::WrittenVariable> mixedColumns()
{
    std::vector<double> ids;
    // The ids run from 100 to 123 without a repeat: 24 distinct values in 24 rows.
    for (int i = 0; i < 24; ++i)
        ids.push_back(100 + i);
    auto id = numbers("id", ids);
    std::vector<double> a, b, same, when;
    for (int i = 0; i < 24; ++i) {
        a.push_back(i % 4 + 1);
        // Every third row is missing. Integer division pairs up the rest: row 5 gives 1 / 2 + 1 =
        // 1, row 7 gives 3 / 2 + 1 = 2.
        b.push_back(i % 3 == 0 ? kMissing : (i % 4) / 2 + 1);
        same.push_back(5);
        when.push_back(22000 + i);
    }
    import::WrittenVariable note;
    note.name = "note";
    for (int i = 0; i < 24; ++i)
        note.texts.push_back(i % 5 == 0 ? "" : "ok " + std::to_string(i));
    auto date = numbers("visit", when);
    return {id, numbers("a", a), numbers("b", b), numbers("same", same), note, date};
}

// Takes the variables by value because it sets the date format on its own copy. The date column is
// found by the name "visit", so a new name in mixedColumns() must be changed here too.
bool write(const std::string& folder, const char* name, import::PackageFormat format,
           std::vector<import::WrittenVariable> variables, const char* dateFormat)
{
    for (auto& v : variables)
        if (v.name == "visit")
            v.format = dateFormat;
    const std::string path = folder + "/" + name;
    if (const auto problem = import::writePackageFile(path, format, variables)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), texts::packageWriteProblemText(path, *problem).c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_package_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    using import::PackageFormat;
    bool ok = write(folder, "labelled.sav", PackageFormat::spss, labelledItems(false), "");
    // The call stands before "&& ok", so an earlier failure does not skip it: each file is tried,
    // and one failure is enough for exit code 1.
    ok = write(folder, "labelled.dta", PackageFormat::stata, labelledItems(true), "") && ok;
    ok = write(folder, "mixed.sav", PackageFormat::spss, mixedColumns(), "DATE11") && ok;
    ok = write(folder, "mixed.dta", PackageFormat::stata, mixedColumns(), "%td") && ok;
    ok = write(folder, "empty.sav", PackageFormat::spss, {numbers("q1", {}), numbers("q2", {})}, "") && ok;
    ok = write(folder, "empty.dta", PackageFormat::stata, {numbers("q1", {}), numbers("q2", {})}, "") && ok;
    return ok ? 0 : 1;
}
