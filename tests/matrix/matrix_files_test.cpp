// The matrix files read back as other programs read them: the long CSV by
// the import's CSV reader (libcsv), the JSON by nlohmann-json; every number
// must come back as the same double, undefined figures as empty or null.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include "import/csv_reader.h"
#include "matrix/matrix_files.h"
#include "support/scratch_dir.h"
#include "texts/import_text.h"

namespace {

using matrix::PairStatus;

// Comparing bytes is stricter than ==: it tells 0.0 from -0.0, and it accepts a NaN that came back
// with the same bits.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Two figures are the same when both are missing, or both hold the same bits.
bool sameBits(const std::optional<double>& a, const std::optional<double>& b)
{
    // The values are read only once both are known to be present. A plain double passed beside an
    // optional is converted to a filled optional and lands here.
    return a.has_value() == b.has_value() && (!a || sameBits(*a, *b));
}

import::ItemSet threeItems()
{
    import::ItemSet set;
    set.path = "/data/q.sav";
    set.rows = 10;
    // The second name contains both a comma and double quotes, so a writer that does not quote and
    // escape would shift every later field of its rows.
    for (const char* name : {"q1", "likes \"tea\", a lot", "q3"}) {
        import::Item item;
        item.name = name;
        item.values = {1, 2, 3};
        item.categories = {"no", "maybe", "yes"};
        set.items.push_back(item);
    }
    return set;
}

// (q1, q2) estimated with awkward figures, (q1, q3) refused, (q2, q3)
// estimated with some figures undefined.
matrix::MatrixRun threePairs()
{
    matrix::MatrixRun run;
    matrix::PairResult a;
    a.first = 0, a.second = 1, a.N = 9, a.Kx = 3, a.Ky = 3, a.status = PairStatus::estimated;
    auto& f = a.figures;
    f.mean = 0.1 + 0.2;  // 0.30000000000000004: needs all seventeen digits
    // Printing with a fixed number of decimals would turn this into zero.
    f.sd = 1e-300;
    f.q025 = -0.999999999999, f.q25 = 0.25, f.q50 = 0.3, f.q75 = 0.35, f.q975 = 2.0 / 3.0;
    f.hpdLower = -0.5, f.hpdUpper = 0.75, f.map = 0.3004;
    f.rhat = 1.0001, f.essBulk = 4123.5, f.essTail = 3999.25, f.mlEstimate = 0.299, f.mlSe = 0.05;
    f.g2 = 3.25, f.df = 4, f.pValue = 0.517;
    a.warnings = {{diagnostics::WarningKind::RhatHigh, 1.02, 1.01}};
    matrix::PairResult b;
    // The figures of b are left unset, so every one of its numeric fields has to come out empty or
    // null. Its own message is what the files must show.
    b.first = 0, b.second = 2, b.N = 1, b.Kx = 3, b.Ky = 3, b.status = PairStatus::notEstimable;
    b.message = "The estimation cannot run: category 1 of the first variable has no cases.";
    // Starts as a copy of a, so the figures not cleared below stay filled. Without warnings its
    // message field must be empty, and its method differs from a's, which keeps the default.
    matrix::PairResult c = a;
    c.first = 1, c.second = 2, c.warnings.clear();
    c.figures.rhat = c.figures.essBulk = c.figures.pValue = c.figures.mlSe = std::nullopt;
    c.figures.mean = -0.125;
    c.method = engine::Method::exact;
    run.pairs = {a, b, c};
    return run;
}

// The whole text must be one number: an empty field or trailing characters fail the test.
// from_chars ignores the locale and rounds to the nearest double, so a full set of digits gives
// back the original bits.
double parsed(const std::string& text)
{
    double v = 0.0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    EXPECT_TRUE(r.ec == std::errc() && r.ptr == text.data() + text.size()) << text;
    return v;
}

TEST(MatrixFiles, LongCsvReadsBackWithEveryDigitAndEmptyUndefinedFields)
{
    const import::ItemSet set = threeItems();
    const matrix::MatrixRun run = threePairs();
    // Every warning becomes the same sentence, so the message expected for the first pair, which
    // has one warning, is exactly that sentence.
    const std::string csv =
        matrix::pairsCsv(set, run, [](const diagnostics::Warning&) { return std::string("R-hat, high."); });
    // The line is cut at the first line feed, so a carriage return before it would fail the
    // comparison as well.
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "item1,item2,n,Kx,Ky,mean,sd,q2.5,q25,q50,q75,q97.5,hpd_lower,hpd_upper,map,rhat,ess_bulk,"
              "ess_tail,ml_estimate,ml_se,g2,df,p_value,status,message,method");

    testsupport::ScratchDir dir;
    testsupport::writeBytes(dir.file("pairs.csv"), csv);
    auto read = import::readDelimitedFile(dir.file("pairs.csv"));
    // The text after << is evaluated only when the assertion fails, so std::get on the problem
    // cannot throw after a good read.
    ASSERT_TRUE(std::holds_alternative<import::RawTable>(read)) << texts::importProblemText(std::get<import::ImportProblem>(read));
    const import::RawTable& t = std::get<import::RawTable>(read);
    ASSERT_EQ(t.rows, 3);
    ASSERT_EQ(t.columns.size(), matrix::pairColumns().size());
    // Finds a cell by its column's name, so the checks below do not depend on the order of the
    // columns.
    const auto cell = [&](std::size_t row, const std::string& column) {
        for (const auto& c : t.columns)
            if (c.name == column)
                return c.cells[row].text;
        // ASSERT macros return without a value and cannot be used in a lambda that returns a
        // string, so an unknown column is recorded as a failure and an empty string is returned.
        ADD_FAILURE() << column;
        return std::string();
    };
    EXPECT_EQ(cell(0, "item2"), "likes \"tea\", a lot");
    const matrix::PairFigures& f = run.pairs[0].figures;
    const std::pair<const char*, std::optional<double>> figures[] = {
        {"mean", f.mean}, {"sd", f.sd}, {"q2.5", f.q025}, {"q97.5", f.q975}, {"map", f.map},
        {"rhat", f.rhat}, {"ess_tail", f.essTail}, {"p_value", f.pValue}};
    for (const auto& [name, value] : figures)
        EXPECT_TRUE(sameBits(parsed(cell(0, name)), value)) << name << ": " << cell(0, name);
    // A whole number of degrees of freedom is written without a decimal point, although the figure
    // is held as a double.
    EXPECT_EQ(cell(0, "df"), "4");
    EXPECT_EQ(cell(0, "n"), "9");
    EXPECT_EQ(cell(0, "status"), "estimated");
    EXPECT_EQ(cell(0, "message"), "R-hat, high.");

    EXPECT_EQ(cell(1, "status"), "not estimable");
    EXPECT_EQ(cell(1, "message"), run.pairs[1].message);
    for (const char* name : {"mean", "sd", "map", "rhat", "df", "p_value"})
        EXPECT_EQ(cell(1, name), "") << name;
    // Exactly the four figures cleared in c; they must be empty even though the pair itself is
    // estimated.
    for (const char* name : {"rhat", "ess_bulk", "ml_se", "p_value"})
        EXPECT_EQ(cell(2, name), "") << name;
    EXPECT_EQ(cell(2, "message"), "");
    EXPECT_EQ(cell(0, "method"), "mcmc");
    EXPECT_EQ(cell(2, "method"), "exact");
}

TEST(MatrixFiles, WideCsvHasTheItemNamesOnBothSidesAndEmptyCellsWithoutEstimate)
{
    // The matrix is symmetric with ones on the diagonal: 0.1 + 0.2 appears on both sides with all
    // its digits, and the refused pair q1-q3 leaves an empty cell in both of its places. Quotes
    // inside a name are doubled.
    EXPECT_EQ(matrix::meansCsv(threeItems(), threePairs()),
              ",q1,\"likes \"\"tea\"\", a lot\",q3\n"
              "q1,1,0.30000000000000004,\n"
              "\"likes \"\"tea\"\", a lot\",0.30000000000000004,1,-0.125\n"
              "q3,,-0.125,1\n");
}

TEST(MatrixFiles, JsonCarriesTheSameFiguresWithNullsTheItemsAndTheSettings)
{
    const import::ItemSet set = threeItems();
    const matrix::MatrixRun run = threePairs();
    const diagnostics::DefinitenessCheck check = matrix::checkDefiniteness(run, 3);
    const auto doc = nlohmann::json::parse(
        matrix::matrixJson(set, run, check, {"polychoric-bayes 0.1.0", "q.sav", 4}, {}));
    EXPECT_EQ(doc["data_file"], "q.sav");
    EXPECT_EQ(doc["settings"]["jobs"], 4);
    // The call passes a file name and 4 jobs but no bandwidth, model or method, so these entries
    // show what is written when they are not given.
    EXPECT_EQ(doc["settings"]["map_bandwidth"], 0.005);
    EXPECT_EQ(doc["settings"]["model"], "pairwise");
    EXPECT_EQ(doc["settings"]["chains"], 4);
    EXPECT_EQ(doc["settings"]["method"], "mcmc");
    EXPECT_EQ(doc["items"][1]["name"], "likes \"tea\", a lot");
    EXPECT_EQ(doc["items"][1]["category_names"], (std::vector<std::string>{"no", "maybe", "yes"}));
    ASSERT_EQ(doc["pairs"].size(), 3u);
    EXPECT_TRUE(sameBits(doc["pairs"][0]["mean"].get<double>(), run.pairs[0].figures.mean));
    EXPECT_TRUE(sameBits(doc["pairs"][0]["sd"].get<double>(), 1e-300));
    EXPECT_EQ(doc["pairs"][0]["df"], 4);
    EXPECT_TRUE(doc["pairs"][1]["mean"].is_null());
    EXPECT_EQ(doc["pairs"][1]["message"], run.pairs[1].message);
    EXPECT_TRUE(doc["pairs"][2]["rhat"].is_null());
    EXPECT_TRUE(doc["posterior_means"][0][2].is_null());
    EXPECT_EQ(doc["posterior_means"][1][1], 1.0);
    EXPECT_EQ(doc["definiteness"]["pairs_without_estimate"], 1);
    // Only q1-q3 lacks an estimate, so leaving out one of those two items is enough to complete
    // the matrix.
    EXPECT_EQ(doc["definiteness"]["items_left_out"].size(), 1u);
    EXPECT_EQ(doc["pairs"][0]["method"], "mcmc");
    EXPECT_EQ(doc["pairs"][2]["method"], "exact");

    // Without chains, no chains' settings.
    const auto exact = nlohmann::json::parse(matrix::matrixJson(
        set, run, check, {"polychoric-bayes 0.1.0", "q.sav", 4, 0, std::nullopt, engine::Method::exact}, {}));
    // The run is the same as above and still holds a pair estimated by chains, so the change comes
    // from the settings passed in.
    EXPECT_EQ(exact["settings"]["method"], "exact");
    for (const char* key : {"chains", "iterations_per_chain", "tuning_iterations_per_cycle", "map_bandwidth"})
        EXPECT_FALSE(exact["settings"].contains(key)) << key;
    EXPECT_EQ(exact["settings"]["missing_values"], "pairwise deletion");
}

// The JSON is written a row at a time; its bytes are those of the whole
// document printed by nlohmann-json, as other programs' writers would print
// it, with no pairs as with some; a sink that takes nothing stops it.
TEST(MatrixFiles, JsonWrittenRowByRowIsTheWholeDocumentsBytes)
{
    import::ItemSet one = threeItems();
    // A single item has no pairs, which exercises the empty array and a one by one matrix of
    // means.
    one.items.resize(1);
    const matrix::MatrixRun some = threePairs(), none;
    // Both runs are const, so the two braced pairs have the same type, as the list requires; run
    // is a pointer to avoid copying the results.
    for (const auto& [set, run] : {std::pair{threeItems(), &some}, std::pair{one, &none}}) {
        const std::size_t n = set.items.size();
        const diagnostics::DefinitenessCheck check = matrix::checkDefiniteness(*run, n);
        const std::string text = matrix::matrixJson(set, *run, check, {"polychoric-bayes 0.1.0", "q.sav", 4, 3}, {});
        // nlohmann::json keeps object keys sorted, so parsing and printing again gives the same
        // bytes only if the writer emits its keys in alphabetical order, indents by two spaces and
        // formats numbers as the library does. The library adds no final newline, hence the one
        // appended here.
        EXPECT_EQ(text, nlohmann::json::parse(text).dump(2) + "\n") << n << " items";
        // The sink refuses the first piece it is offered, and the writer must report that by
        // returning false.
        EXPECT_FALSE(matrix::writeMatrixJson([](std::string_view) { return false; }, set, *run, check,
                                             {"polychoric-bayes 0.1.0", "q.sav", 4}, {}));
    }
}

}  // namespace
