// A shard file read back holds the very shard written, bit for bit, and a
// file cut short, changed or of another kind is refused with what is wrong.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "matrix/shard_file.h"
#include "platform/sha256.h"

namespace {

using diagnostics::Warning;
using diagnostics::WarningKind;
using matrix::PairStatus;

// Any NaN matches any other, whatever its bits, because a NaN's exact bits need not survive being
// written as text. For other values the bits decide, so -0.0 read back as 0.0 is a failure.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }
bool sameBits(const std::optional<double>& a, const std::optional<double>& b)
{
    // A figure absent on both sides is equal; one that is absent on one side only is not, even if
    // the other side holds 0.
    return a.has_value() == b.has_value() && (!a || sameBits(*a, *b));
}

// Doubles that a decimal text with too few digits, or a parser of the C
// library in a comma locale, would not give back.
const double kAwkward[] = {0.1 + 0.2,
                           1.0 / 3.0,
                           -0.0,
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::max(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(),
                           0.9999999999999999,
                           -0.45299999999999996,
                           2364.2084960005627};

// Every figure of a pair, named here apart from the file's own list.
std::vector<std::optional<double>*> figuresOf(matrix::PairFigures& f)
{
    // The pointers lead into f, which must outlive them. Filling and comparing both go through
    // this order, so a failure's figure number is a position here: 0 is the mean, 17 the p-value.
    // A figure added to the struct but not to this list would be neither filled nor compared.
    return {&f.mean, &f.sd,       &f.q025,    &f.q25,     &f.q50,        &f.q75,  &f.q975, &f.hpdLower, &f.hpdUpper,
            &f.map,  &f.rhat,     &f.essBulk, &f.essTail, &f.mlEstimate, &f.mlSe, &f.g2,   &f.df,       &f.pValue};
}

// Builds the one shard that the tests below write, damage and read. They rely on its details by
// position, such as the third skipped column, the second item's name or the fourth warning of the
// first pair, so a change here must be followed there.
matrix::ShardFile sampleShard()
{
    matrix::ShardFile shard;
    // The index counts from zero: among the damaged files, index 5 of 5 is already refused as
    // outside.
    shard.index = 2;
    shard.count = 5;
    shard.program = "polychoric-bayes 9.9";
    // Quotes and a letter beyond ASCII make the writer escape or encode the text; a plain path
    // would not show whether that is undone properly.
    shard.dataFile = "/data/Umfrage ä \"2024\".csv";
    shard.dataSha256 = platform::sha256Hex("data");
    shard.settings = matrix::recordedSettings("mcmc", "pairwise");
    shard.jobs = 8;
    shard.items.path = shard.dataFile;
    shard.items.rows = 321;
    // The items take the odd columns 1, 3, 5 and 7, the skipped columns below the even ones 0, 2
    // and 4, so no column is used twice.
    for (int k = 0; k < 4; ++k) {
        import::Item item;
        // The second name holds quotes, a comma and a line break, and is expected back unchanged.
        // The damaged file with a category name removed also reports this name.
        item.name = k == 1 ? "likes \"tea\",\nmuch" : "q" + std::to_string(k);
        item.column = static_cast<std::size_t>(k * 2 + 1);
        // One value for each category name. The damaged file that drops a name counts on this,
        // expecting 3 values against 2 names.
        item.values = {-1.5, 0.1 + 0.2, 7};
        item.categories = {"nein", "vielleicht", "ja"};
        item.observed = 300 + k;
        shard.items.items.push_back(item);
    }
    // One column for each of three kinds of reason: one carrying a count, one carrying a double
    // and one carrying nothing. The last field says whether the column may still be chosen, and
    // the reader checks it together with the reason.
    shard.items.skipped.push_back({"id", 0, import::skip::ManyValues{321}, true});
    shard.items.skipped.push_back({"same", 2, import::skip::SingleValue{0.1 + 0.2}, false});
    shard.items.skipped.push_back({"visit", 4, import::skip::DatesOrTimes{}, true});
    shard.run.seconds = 12.345678901234567;
    // Sorted by first item, then by second, the order the reader demands: swapping the first two
    // entries is one of the damaged cases below.
    const std::pair<std::size_t, std::size_t> pairs[] = {{0, 1}, {0, 3}, {2, 3}};
    int n = 0;
    for (auto [i, j] : pairs) {
        matrix::PairResult p;
        p.first = i;
        p.second = j;
        p.N = 290 + n;
        p.Kx = 3;
        p.Ky = 3;
        // The first pair is estimated, the second not estimable and the third failed, so each of
        // these states is written once; the latter two also carry a message.
        p.status = n == 1 ? PairStatus::notEstimable : n == 2 ? PairStatus::failed : PairStatus::estimated;
        if (n != 0)
            p.message = "The estimation cannot run: category 3 has no cases.";
        const auto figures = figuresOf(p.figures);
        // Leaves out each fifth figure, shifted by the pair: positions 4, 9 and 14 for the first
        // pair, 3, 8 and 13 for the second. The rest take the awkward doubles in turn, starting
        // three further on for each pair, so position 6 of the second pair gets index 9, the
        // 2364.2084960005627 that the damage test looks for.
        for (std::size_t f = 0; f < figures.size(); ++f)
            if ((f + n) % 5 != 4)
                *figures[f] = kAwkward[(f + 3 * n) % std::size(kAwkward)];
        // Each kind with the figures it has, and no others.
        if (n == 0)
            p.warnings = {{WarningKind::RhatHigh, 1.0 + 1.0 / 7.0, 1.01},
                          {WarningKind::BulkEssLow, 73.3, 400.0},
                          {WarningKind::TailEssLow, 0.1 + 0.2, 400.0},
                          {WarningKind::AcceptanceOutOfRange, 0.6 + 1e-16 * 3, 0.6, 3},
                          {WarningKind::ConvergenceUndefined},
                          {WarningKind::FitAtBoundary, -0.99999, 0.99999},
                          {WarningKind::ExpectedCountsLow, 8.0 / 36.0, 0.2, std::nullopt, 0.15000000000000002}};
        shard.run.pairs.push_back(p);
        ++n;
    }
    return shard;
}

// Writes the sample, reads it back and compares it field by field, so that a failure names the
// field. Writing the result once more then has to give the same text, which also covers content
// that no single comparison names.
TEST(ShardFile, ReadsBackBitForBit)
{
    const matrix::ShardFile a = sampleShard();
    const std::string text = matrix::shardText(a);
    auto read = matrix::readShardText(text);
    // The reader returns either a shard or a problem. Taking the shard out of a problem would
    // throw, so the test stops here and prints which alternative it got.
    ASSERT_TRUE(std::holds_alternative<matrix::ShardFile>(read)) << read.index();
    const matrix::ShardFile& b = std::get<matrix::ShardFile>(read);
    EXPECT_EQ(b.index, a.index);
    EXPECT_EQ(b.count, a.count);
    EXPECT_EQ(b.program, a.program);
    EXPECT_EQ(b.dataFile, a.dataFile);
    EXPECT_EQ(b.dataSha256, a.dataSha256);
    EXPECT_EQ(b.settings, a.settings);
    EXPECT_EQ(b.jobs, a.jobs);
    EXPECT_EQ(b.items.path, a.items.path);
    EXPECT_EQ(b.items.rows, a.items.rows);
    ASSERT_EQ(b.items.items.size(), a.items.items.size());
    for (std::size_t k = 0; k < a.items.items.size(); ++k) {
        const import::Item &x = a.items.items[k], &y = b.items.items[k];
        EXPECT_EQ(y.name, x.name);
        EXPECT_EQ(y.column, x.column);
        // Lengths are asserted before the loops that index both sides, here and for items, skipped
        // columns, pairs and warnings; a shorter list read back would otherwise be indexed past
        // its end.
        ASSERT_EQ(y.values.size(), x.values.size());
        for (std::size_t v = 0; v < x.values.size(); ++v)
            EXPECT_TRUE(sameBits(y.values[v], x.values[v]));
        EXPECT_EQ(y.categories, x.categories);
        EXPECT_EQ(y.observed, x.observed);
    }
    ASSERT_EQ(b.items.skipped.size(), a.items.skipped.size());
    for (std::size_t k = 0; k < a.items.skipped.size(); ++k) {
        const import::SkippedColumn &x = a.items.skipped[k], &y = b.items.skipped[k];
        EXPECT_EQ(y.name, x.name);
        EXPECT_EQ(y.column, x.column);
        // Compares the kind of reason and the values it carries, although the file holds only a
        // sentence: the reader has to recover 321 and 0.1 + 0.2 from the wording.
        EXPECT_TRUE(y.reason == x.reason) << x.name;
        EXPECT_EQ(y.choosable, x.choosable) << x.name;
    }
    EXPECT_TRUE(sameBits(b.run.seconds, a.run.seconds));
    ASSERT_EQ(b.run.pairs.size(), a.run.pairs.size());
    for (std::size_t k = 0; k < a.run.pairs.size(); ++k) {
        // Copies, because figuresOf takes a pair's figures by non-const reference and the shards
        // are const here.
        matrix::PairResult x = a.run.pairs[k], y = b.run.pairs[k];
        EXPECT_EQ(y.first, x.first);
        EXPECT_EQ(y.second, x.second);
        EXPECT_EQ(y.N, x.N);
        EXPECT_EQ(y.Kx, x.Kx);
        EXPECT_EQ(y.Ky, x.Ky);
        EXPECT_EQ(y.status, x.status);
        EXPECT_EQ(y.message, x.message);
        const auto fx = figuresOf(x.figures), fy = figuresOf(y.figures);
        for (std::size_t f = 0; f < fx.size(); ++f)
            EXPECT_TRUE(sameBits(*fx[f], *fy[f])) << "pair " << k << ", figure " << f;
        ASSERT_EQ(y.warnings.size(), x.warnings.size());
        // Value, limit and smallest are optional doubles and go through the bitwise comparison,
        // which also tells an absent figure from a zero. The chain is a whole number, so plain
        // equality is enough.
        for (std::size_t w = 0; w < x.warnings.size(); ++w) {
            EXPECT_EQ(y.warnings[w].kind, x.warnings[w].kind);
            EXPECT_TRUE(sameBits(y.warnings[w].value, x.warnings[w].value));
            EXPECT_TRUE(sameBits(y.warnings[w].limit, x.warnings[w].limit));
            EXPECT_EQ(y.warnings[w].chain, x.warnings[w].chain);
            EXPECT_TRUE(sameBits(y.warnings[w].smallest, x.warnings[w].smallest));
        }
    }
    // Written again, the same bytes.
    EXPECT_EQ(matrix::shardText(b), text);
}

// A problem's values as text, to compare two problems of one kind.
struct ValuesOf {
    static std::string number(std::size_t v) { return std::to_string(v); }
    std::string operator()(const matrix::shard::NumberOutside& p) const
    {
        // An index of 5 among 5 shards gives "5/5".
        return number(p.index) + "/" + number(p.count);
    }
    std::string operator()(const matrix::shard::NotANumber& p) const { return p.text; }
    std::string operator()(const matrix::shard::PairOutside& p) const
    {
        // Items 2 and 4 in a file of four items give "2,4/4".
        return number(p.first) + "," + number(p.second) + "/" + number(p.items);
    }
    std::string operator()(const matrix::shard::UnknownStatus& p) const { return p.status; }
    std::string operator()(const matrix::shard::UnknownMethod& p) const { return p.method; }
    std::string operator()(const matrix::shard::FigureCount& p) const { return number(p.figures); }
    std::string operator()(const matrix::shard::UnknownWarning& p) const { return p.kind; }
    std::string operator()(const matrix::shard::UnknownSkipReason& p) const { return p.sentence; }
    std::string operator()(const matrix::shard::CategoryNames& p) const
    {
        // The item's name, then values against names, as in ":3/2" when one of three names is
        // gone.
        return p.item + ":" + std::to_string(p.values) + "/" + number(p.names);
    }
    // Chosen only where no overload above fits the type. A new kind of problem that carries values
    // needs its own overload, or two problems with different values would both become "" and
    // compare equal.
    std::string operator()(const auto&) const { return ""; }  // a kind without values
};

// Says nothing about the kind: two kinds without values both give "". The caller therefore
// compares the variant's index as well.
std::string valuesOf(const matrix::ShardProblem& problem) { return std::visit(ValuesOf{}, problem); }

// A skipped column's reason is held as the sentence users read, as shard
// files have always held it, so that one written before reasons became
// values still reads and merges.
TEST(ShardFile, HoldsASkippedColumnsReasonAsItsSentence)
{
    // Looks at the written document itself, not at what the reader makes of it; a round trip alone
    // would not notice if writer and reader changed the wording together.
    const nlohmann::json doc = nlohmann::json::parse(matrix::shardText(sampleShard()));
    const nlohmann::json& skipped = doc.at("skipped_columns");
    ASSERT_EQ(skipped.size(), 3u);
    EXPECT_EQ(skipped[0].at("reason"), "has 321 distinct values, more than an answer scale's 20 (an identifier or an "
                                       "age?); name it to analyse it anyway.");
    // The value is written with all the digits it needs: 0.1 + 0.2 appears as 0.30000000000000004,
    // since a rounded 0.3 would read back as another double.
    EXPECT_EQ(skipped[1].at("reason"), "has a single observed value (0.30000000000000004); a correlation needs two "
                                       "categories.");
    EXPECT_EQ(skipped[2].at("reason"), "holds dates or times.");
}

// A document with one part changed and its checksum made to fit: what only
// a program that writes shards otherwise could make.
std::string refitted(const std::string& text, const std::function<void(nlohmann::json&)>& change)
{
    // The checksum covers the document without its own entry, in the compact form of dump(), so
    // the old one must be erased before hashing. The text returned is indented by one space, which
    // does not matter to the sum. Without a fitting checksum the reader would report
    // ChecksumMismatch, and the change under test would never be reached.
    nlohmann::json doc = nlohmann::json::parse(text);
    change(doc);
    doc.erase("checksum");
    doc["checksum"] = platform::sha256Hex(doc.dump());
    return doc.dump(1);
}

// Each case pairs a damaged text with the problem expected for it. Cases made by refitted pass the
// checksum and so test the checks on content; the changed digit is left with the old checksum on
// purpose.
TEST(ShardFile, DamagedFilesAreRefusedWithWhatIsWrong)
{
    namespace k = matrix::shard;
    const std::string text = matrix::shardText(sampleShard());
    std::string changedDigit = text;
    // Turns the leading 2 into a 3. The text stays valid JSON and the figure a valid number, so
    // the checksum is what gives the change away. The assertion guards the write below, as find
    // gives npos when the sample no longer holds this figure.
    const std::size_t at = changedDigit.find("2364.2084960005627");
    ASSERT_NE(at, std::string::npos);
    changedDigit[at] = '3';
    const struct {
        std::string bytes;
        matrix::ShardProblem problem;
    } cases[] = {
        {text.substr(0, text.size() / 2), k::NotJson{}},
        {"", k::NotJson{}},
        {changedDigit, k::ChecksumMismatch{}},
        {"{\"program\": \"polychoric-bayes\", \"pairs\": []}\n", k::NotAShard{}},
        {"item1,item2\nq1,q2\n", k::NotJson{}},
        {refitted(text, [](nlohmann::json& d) { d.erase("pairs"); }), k::UnexpectedContent{}},
        {refitted(text, [](nlohmann::json& d) { d["jobs"] = "eight"; }), k::UnexpectedContent{}},
        {refitted(text, [](nlohmann::json& d) { d["pairs"][0]["figures"]["mean"] = "0,5"; }), k::NotANumber{"0,5"}},
        {refitted(text, [](nlohmann::json& d) { d["pairs"][1]["status"] = "cancelled"; }),
         k::UnknownStatus{"cancelled"}},
        {refitted(text, [](nlohmann::json& d) { d["pairs"][1]["method"] = "gibbs"; }), k::UnknownMethod{"gibbs"}},
        {refitted(text, [](nlohmann::json& d) { d["pairs"][2]["item2"] = 4; }), k::PairOutside{2, 4, 4}},
        {refitted(text, [](nlohmann::json& d) { d["pairs"][0]["figures"].erase("sd"); }), k::FigureCount{17}},
        {refitted(text, [](nlohmann::json& d) { d["pairs"][0]["warnings"][3]["kind"] = "odd"; }),
         k::UnknownWarning{"odd"}},
        {refitted(text, [](nlohmann::json& d) { d["items"][1]["category_names"].erase(0); }),
         k::CategoryNames{"likes \"tea\",\nmuch", 3, 2}},
        {refitted(text, [](nlohmann::json& d) { std::swap(d["pairs"][0], d["pairs"][1]); }), k::PairsOutOfOrder{}},
        {refitted(text, [](nlohmann::json& d) { d["shard"] = 5; }), k::NumberOutside{5, 5}},
        {refitted(text, [](nlohmann::json& d) { d["skipped_columns"][0]["reason"] = "has 321 distinct values"; }),
         k::UnknownSkipReason{"has 321 distinct values"}},
        // The sentence of a column that may be named, on one that may not.
        {refitted(text, [](nlohmann::json& d) { d["skipped_columns"][0]["can_be_chosen"] = false; }),
         k::UnknownSkipReason{"has 321 distinct values, more than an answer scale's 20 (an identifier or an age?); "
                              "name it to analyse it anyway."}},
    };
    // A file that reads without a problem ends the test, since there would be nothing to take out.
    // Otherwise the kind is compared first and then the values, so that a right kind with a wrong
    // number or name fails too.
    for (const auto& c : cases) {
        const auto read = matrix::readShardText(c.bytes);
        ASSERT_TRUE(std::holds_alternative<matrix::ShardProblem>(read)) << c.problem.index();
        const auto& problem = std::get<matrix::ShardProblem>(read);
        EXPECT_EQ(problem.index(), c.problem.index());
        EXPECT_EQ(valuesOf(problem), valuesOf(c.problem)) << c.problem.index();
    }
}

// Every warning in a shard file keeps a place for every figure, and one its
// kind has not is written 0, as shard files always have; read back, such a
// place gives an absent figure whatever number stands in it.
TEST(ShardFile, KeepsAWarningsMissingFiguresAsZeroAndReadsThemAsAbsent)
{
    const std::string text = matrix::shardText(sampleShard());
    const nlohmann::json doc = nlohmann::json::parse(text);
    const nlohmann::json& written = doc.at("pairs")[0].at("warnings");
    // The first pair's warnings stand in the order of the sample: position 4 is the kind without
    // any figures, position 3 the one with a chain and position 6 the one with a smallest count.
    ASSERT_EQ(written.size(), 7u);
    const nlohmann::json& undefined = written[4];
    EXPECT_EQ(undefined.at("kind"), "convergence_undefined");
    // Doubles are written as text and the chain as a number, hence "0" here and a bare 0 for the
    // chain.
    EXPECT_EQ(undefined.at("value"), "0");
    EXPECT_EQ(undefined.at("limit"), "0");
    EXPECT_EQ(undefined.at("chain"), 0);
    EXPECT_EQ(undefined.at("smallest"), "0");
    EXPECT_EQ(written[0].at("chain"), 0);
    EXPECT_EQ(written[0].at("smallest"), "0");
    EXPECT_EQ(written[3].at("chain"), 3);
    EXPECT_EQ(written[3].at("smallest"), "0");
    EXPECT_EQ(written[6].at("chain"), 0);

    // Puts numbers into places that the warning's kind does not use: a chain and a smallest count
    // for the first, a value and a limit for the fifth, a chain for the last. The checksum is
    // refitted so that the file is read at all.
    const std::string others = refitted(text, [](nlohmann::json& d) {
        nlohmann::json& w = d["pairs"][0]["warnings"];
        w[0]["chain"] = 2;
        w[0]["smallest"] = "0.5";
        w[4]["value"] = "1.5";
        w[4]["limit"] = "1";
        w[6]["chain"] = 4;
    });
    const auto read = matrix::readShardText(others);
    ASSERT_TRUE(std::holds_alternative<matrix::ShardFile>(read));
    const std::vector<Warning>& warnings = std::get<matrix::ShardFile>(read).run.pairs[0].warnings;
    ASSERT_EQ(warnings.size(), 7u);
    // Figures that belong to the kind are kept, while the 2 and the 0.5 put beside them are
    // dropped. The kind decides what is read, not whether the number is zero.
    EXPECT_EQ(warnings[0].value, 1.0 + 1.0 / 7.0);
    EXPECT_FALSE(warnings[0].chain.has_value());
    EXPECT_FALSE(warnings[0].smallest.has_value());
    EXPECT_EQ(warnings[3].chain, 3);
    EXPECT_FALSE(warnings[4].value.has_value());
    EXPECT_FALSE(warnings[4].limit.has_value());
    EXPECT_FALSE(warnings[6].chain.has_value());
    // The last warning loses the chain put in above but keeps its own smallest count, to the last
    // digit.
    EXPECT_EQ(warnings[6].smallest, 0.15000000000000002);
}

}  // namespace
