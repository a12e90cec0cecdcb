// The draws and summary files read back as a reader of them would: every
// number gives back the same double, the layout is what R's posterior
// package and pandas expect, and values that are not finite stay readable.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "cli/draws_csv.h"
#include "texts/summary_json.h"

namespace {

// Reads parts with getline, so a separator at the very end adds no empty part: "a\nb\n" gives two
// lines, not three. An empty field inside a line is kept, but an empty last one is lost, so a row
// "1,1,1," would fail the count of four fields below.
std::vector<std::string> split(const std::string& text, char by)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by))
        parts.push_back(part);
    return parts;
}

// from_chars ignores the locale and takes neither leading blanks nor a plus sign. Checking that it
// stopped at the end of the text catches trailing characters such as a stray '\r'. On failure the
// test is marked as failed and goes on with 0.0.
double readDouble(const std::string& text)
{
    double v = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    EXPECT_TRUE(ec == std::errc() && end == text.data() + text.size()) << text;
    return v;
}

TEST(DrawsCsv, RowsCountChainsIterationsAndDrawsAndGiveBackEveryBit)
{
    const double tiny = std::numeric_limits<double>::denorm_min();
    // The chains differ in length, so a draw number worked out from one common length would be
    // wrong. 0.1 + 1e-17 rounds to the next double after 0.1, and 16 digits would write the two
    // alike. The second chain adds the smallest subnormal and a negative zero.
    std::vector<engine::MainChainFacts> chains{
        {4, 2, {0.1, 0.1 + 1e-17, -0.7399999999999999, 1.0 / 3.0}},
        {3, 1, {tiny, -0.0, 0.5}},
    };
    const std::vector<std::string> lines = split(cli::drawsCsv(chains), '\n');
    // The header plus 4 and 3 draws. This must hold before the loops index into lines.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], ".chain,.iteration,.draw,rho");
    std::size_t draw = 0;
    for (std::size_t c = 0; c < chains.size(); ++c) {
        for (std::size_t i = 0; i < chains[c].states.size(); ++i) {
            ++draw;
            const std::vector<std::string> fields = split(lines[draw], ',');
            ASSERT_EQ(fields.size(), 4u) << lines[draw];
            EXPECT_EQ(fields[0], std::to_string(c + 1));
            EXPECT_EQ(fields[1], std::to_string(i + 1));
            EXPECT_EQ(fields[2], std::to_string(draw));
            const double back = readDouble(fields[3]);
            // -0.0 == 0.0 is true, so the comparison of values alone would miss a lost minus sign.
            EXPECT_EQ(std::signbit(back), std::signbit(chains[c].states[i]));
            EXPECT_EQ(back, chains[c].states[i]) << fields[3];
        }
    }
    // 17 significant digits, '.' as the separator.
    EXPECT_EQ(cli::drawText(0.1), "0.10000000000000001");
    // -0.75 is exact in binary and is written without padding zeros, while 1e-5 has no exact
    // double, so its 17 digits show the rounding and take the exponent form.
    EXPECT_EQ(cli::drawText(-0.75), "-0.75");
    EXPECT_EQ(cli::drawText(1e-5), "1.0000000000000001e-05");
}

TEST(DrawsCsv, ValuesThatAreNotFiniteAreWrittenAsRWritesThem)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(cli::drawText(std::nan("")), "NaN");
    EXPECT_EQ(cli::drawText(inf), "Inf");
    EXPECT_EQ(cli::drawText(-inf), "-Inf");
    // Without chains the file still has its header, so a reader gets an empty table with the right
    // columns.
    EXPECT_EQ(cli::drawsCsv({}), ".chain,.iteration,.draw,rho\n");
}

// The path is not ASCII, so the test also sees that UTF-8 text goes through the JSON unchanged.
const texts::SummaryHead head{"9.8.7", "/data/味と価格.txt"};

// A record filled by hand, with counts whose rates are known: 1900 of 2000 gives 0.95 and 900 of
// 3000 gives 0.3. The figures need not follow from one another, and diagnostics are not set.
engine::PairRecord sampleRecord()
{
    engine::PairRecord r;
    r.data = {500, 3, 2, "taste", "price", 0.25, {0.2, 0.7}, {0.4}, {-0.8416212335729143, 0.5244005127080407},
              {-0.2533471031357997}};
    r.tuning = {{1, 0.25, 0.1, 1900, 2000}, {2, 0.3, 1.0, 800, 2000}};
    r.mainStart = 0.31;
    r.mainProposalSd = 1.0;
    r.chains = {{3000, 1200, {}}, {3000, 1100, {}}, {3000, 1000, {}}, {3000, 900, {}}};
    // The mean is the double just above 0.3, and the median is 0.3 itself, so a mean written with
    // too few digits would read back as the median.
    r.posterior = {12000, 0.30000000000000004, 0.28, 0.3, 0.32, 0.2, 0.4};
    r.passes = {{0.005, 0.3015, {}, {}}, {0.01, 0.3005, {}, {}}};
    return r;
}

TEST(SummaryJson, HoldsEveryNumberOfTheReportUnderItsName)
{
    const nlohmann::json j = nlohmann::json::parse(texts::summaryJson(sampleRecord(), head));
    EXPECT_EQ(j["format_version"], 1);
    EXPECT_EQ(j["program"]["version"], "9.8.7");
    EXPECT_EQ(j["input"], "/data/味と価格.txt");
    const auto& d = j["data"];
    EXPECT_EQ(d["N"], 500);
    EXPECT_EQ(d["Kx"], 3);
    EXPECT_EQ(d["Ky"], 2);
    EXPECT_EQ(d["names"], nlohmann::json::array({"taste", "price"}));
    EXPECT_EQ(d["pearson_r"], 0.25);
    EXPECT_EQ(d["cumulative_proportions"]["x"], nlohmann::json::array({0.2, 0.7}));
    EXPECT_EQ(d["cumulative_proportions"]["y"], nlohmann::json::array({0.4}));
    EXPECT_EQ(d["thresholds"]["x"][0].get<double>(), -0.8416212335729143);
    EXPECT_EQ(d["thresholds"]["y"][0].get<double>(), -0.2533471031357997);
    const auto& t = j["tuning"];
    ASSERT_EQ(t["cycles"].size(), 2u);
    EXPECT_EQ(t["cycles"][0]["cycle"], 1);
    EXPECT_EQ(t["cycles"][0]["accepted"], 1900);
    EXPECT_EQ(t["cycles"][0]["iterations"], 2000);
    EXPECT_EQ(t["cycles"][0]["acceptance_rate"], 0.95);
    EXPECT_EQ(t["cycles"][1]["proposal_sd"], 1.0);
    EXPECT_EQ(t["main_start"], 0.31);
    ASSERT_EQ(j["chains"].size(), 4u);
    EXPECT_EQ(j["chains"][3]["chain"], 4);
    EXPECT_EQ(j["chains"][3]["accepted"], 900);
    EXPECT_EQ(j["chains"][3]["iterations"], 3000);
    EXPECT_EQ(j["chains"][3]["acceptance_rate"], 0.3);
    const auto& p = j["posterior"];
    EXPECT_EQ(p["draws"], 12000);
    EXPECT_EQ(p["mean"].get<double>(), 0.30000000000000004) << "every bit of the double";
    EXPECT_EQ(p["quartiles"]["q1"], 0.28);
    EXPECT_EQ(p["quartiles"]["median"], 0.3);
    EXPECT_EQ(p["quartiles"]["q3"], 0.32);
    EXPECT_EQ(p["interval_95"]["lower"], 0.2);
    EXPECT_EQ(p["interval_95"]["upper"], 0.4);
    ASSERT_EQ(j["passes"].size(), 2u);
    EXPECT_EQ(j["passes"][1]["kw"], 0.01);
    EXPECT_EQ(j["passes"][1]["rho_map"], 0.3005);
    // With no diagnostics in the record the key is still written, as an empty object and not as
    // null.
    EXPECT_TRUE(j["diagnostics"].is_object());
    EXPECT_TRUE(j["diagnostics"].empty());
}

// JSON has no literal for NaN or infinity, so such figures have to become null. Each assignment
// spoils one part of the sound sample record, and the checks below look up the same parts in the
// parsed text.
TEST(SummaryJson, NonFiniteNumbersAreNullAndOddNamesStayValidText)
{
    engine::PairRecord r = sampleRecord();
    const double inf = std::numeric_limits<double>::infinity();
    r.data.pearsonR = std::nan("");
    r.data.Cx = {-inf, inf};
    r.data.firstName = std::string("bad\xff\xfe", 5);  // not UTF-8
    r.data.secondName = "quote\" back\\slash\ttab\x01";
    r.posterior.mean = -inf;
    r.tuning = {{1, 0.0, 0.1, 0, 0}};  // no iterations: no rate
    diagnostics::Diagnostics d;
    d.rhat = 1.0005;  // the effective sizes left undefined, as chains that never moved leave them
    d.fit.df = 0;     // a 2 x 2 table: no p-value
    r.diagnostics = d;
    const std::string text = texts::summaryJson(r, head);
    const nlohmann::json j = nlohmann::json::parse(text);  // throws on invalid JSON or UTF-8
    EXPECT_TRUE(j["data"]["pearson_r"].is_null());
    EXPECT_TRUE(j["data"]["thresholds"]["x"][0].is_null());
    EXPECT_TRUE(j["data"]["thresholds"]["x"][1].is_null());
    EXPECT_TRUE(j["posterior"]["mean"].is_null());
    EXPECT_TRUE(j["tuning"]["cycles"][0]["acceptance_rate"].is_null());
    // EF BF BD is U+FFFD, the replacement character, in UTF-8: one stands for each of the two
    // invalid bytes. The valid "bad" before them is kept.
    EXPECT_EQ(j["data"]["names"][0], "bad\xEF\xBF\xBD\xEF\xBF\xBD");
    // The quote, backslash, tab and control character must be escaped in the file, and parsing
    // gives back the original bytes.
    EXPECT_EQ(j["data"]["names"][1], "quote\" back\\slash\ttab\x01");
    EXPECT_EQ(j["diagnostics"]["rhat"], 1.0005);
    EXPECT_TRUE(j["diagnostics"]["ess_bulk"].is_null());
    EXPECT_TRUE(j["diagnostics"]["mcse_q2.5"].is_null());
    EXPECT_TRUE(j["diagnostics"]["p_value"].is_null());
    EXPECT_EQ(j["diagnostics"]["df"], 0);
    // Searches the raw text, so a NaN written as a quoted string, which would still parse, is
    // caught too.
    EXPECT_EQ(text.find("NaN"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
}

}  // namespace
