// analyse --method exact as a user runs it: the same data section as the
// chains' report, the method line and the exact figures after it (against
// the test's own quadrature of the posterior), and the summary, draws and
// picture files made from the exact posterior.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "cli/program.h"
#include "cli/run.h"
#include "engine/exact_reference.h"
#include "support/scratch_dir.h"

namespace {

using testsupport::readBytes;
using testsupport::writeBytes;

// 100 cases in all, with row sums 30, 43 and 27. The data file and the reference figures are both
// made from this table, so they cannot drift apart.
const std::vector<std::vector<int>> kCounts = {{20, 8, 2}, {9, 25, 9}, {3, 7, 17}};

// The counts as a data file the windows read, one case per line.
std::string dataFile()
{
    // Three categories each way, as in kCounts; a table of another shape needs this header changed
    // with it.
    std::string text = "A 3 x 3 table\n/ numbers of categories\n3,3\n/ names\nID,first,second\n/ data\n";
    int id = 0;
    // Each count becomes that many lines, with categories counted from 1: the first line is 1,1,1
    // and the last 100,3,3.
    for (std::size_t i = 0; i < kCounts.size(); ++i)
        for (std::size_t j = 0; j < kCounts[i].size(); ++j)
            for (int c = 0; c < kCounts[i][j]; ++c)
                text += std::to_string(++id) + "," + std::to_string(i + 1) + "," + std::to_string(j + 1) + "\n";
    return text + "/ end\n";
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Drops the carriage return that getline leaves on a line ended the Windows way, so texts
        // compare alike with either ending.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The number after `key` in `line`, which must begin with it.
double numberAfter(const std::string& line, const std::string& key)
{
    EXPECT_EQ(line.rfind(key, 0), 0u) << line;
    // Reads the number at the front and ignores what follows it, so a line with several figures
    // can be cut at each key in turn.
    return std::stod(line.substr(key.size()));
}

TEST(ExactMethod, AnalyseWritesTheExactPosteriorAfterTheChainsDataSection)
{
    testsupport::ScratchDir dir;
    const std::string input = dir.file("pair.txt");
    writeBytes(input, dataFile());
    // One run writes all four kinds of file, so the checks below concern the same posterior.
    const auto exact = testsupport::runProgram({"analyse", input, "--report", dir.file("exact.txt"), "--method",
                                                "exact", "--summary", dir.file("s.json"), "--draws",
                                                dir.file("d.csv"), "--picture", dir.file("p.png"), "--seed", "11"},
                                               dir.file(""));
    ASSERT_EQ(exact.status, cli::kCompleted) << exact.err;
    const auto chains = testsupport::runProgram({"analyse", input, "--report", dir.file("mcmc.txt"), "--quiet"},
                                                dir.file(""));
    ASSERT_EQ(chains.status, cli::kCompleted) << chains.err;

    const std::vector<std::string> mine = linesOf(readBytes(dir.file("exact.txt")));
    const std::vector<std::string> theirs = linesOf(readBytes(dir.file("mcmc.txt")));
    const auto rho = std::find(theirs.begin(), theirs.end(), "rho...");
    ASSERT_NE(rho, theirs.end());
    // Ends before the line above "rho...", which the exact report is expected to have as its own
    // blank line.
    const std::vector<std::string> dataSection(theirs.begin(), rho - 1);
    // Eight lines follow the data: a blank, the method, a blank, the heading and four lines of
    // figures. A mismatch must stop the test, since the comparison and the indexes up to after[7]
    // rely on this length.
    ASSERT_EQ(mine.size(), dataSection.size() + 8);
    EXPECT_TRUE(std::equal(dataSection.begin(), dataSection.end(), mine.begin()));
    const std::vector<std::string> after(mine.begin() + static_cast<std::ptrdiff_t>(dataSection.size()), mine.end());
    EXPECT_EQ(after[0], "");
    EXPECT_EQ(after[1], "Method = exact (the posterior by quadrature, no chains)");
    EXPECT_EQ(after[2], "");
    EXPECT_EQ(after[3], "rho...");

    const exactref::Figures want = exactref::referenceFigures(exactref::tableOf(kCounts));
    // A figure rounded to five decimals is off by up to 5e-6, which this tolerance covers; the
    // JSON figures below are held to 1e-8.
    const auto near = [](double got, long double ref) { EXPECT_NEAR(got, static_cast<double>(ref), 6e-6); };
    near(numberAfter(after[4], "mean = "), want.mean);
    near(numberAfter(after[5], "Q1 = "), want.q25);
    near(numberAfter(after[5].substr(after[5].find("Med")), "Med = "), want.q50);
    near(numberAfter(after[5].substr(after[5].find("Q3")), "Q3 = "), want.q75);
    near(numberAfter(after[6], "95% CI = ["), want.q025);
    // The upper limit has no key of its own, so the line is cut after the comma and read with an
    // empty key, which every text begins with.
    near(numberAfter(after[6].substr(after[6].find(", ") + 2), ""), want.q975);
    near(numberAfter(after[7], "Rho_MAP = "), want.mode);

    const nlohmann::json j = nlohmann::json::parse(readBytes(dir.file("s.json")));
    EXPECT_EQ(j["method"], "exact");
    EXPECT_EQ(j["seed"], 11);
    EXPECT_FALSE(j.contains("tuning") || j.contains("chains") || j.contains("passes"));
    EXPECT_EQ(j["posterior"]["draws"], 12000);
    EXPECT_NEAR(j["posterior"]["mean"].get<double>(), static_cast<double>(want.mean), 1e-8);
    EXPECT_NEAR(j["rho_map"].get<double>(), static_cast<double>(want.mode), 1e-8);
    const nlohmann::json& d = j["diagnostics"];
    // Figures that describe chains are null here, not zero, as the exact method runs none.
    EXPECT_TRUE(d["rhat"].is_null() && d["ess_bulk"].is_null() && d["ess_tail"].is_null() && d["mcse_mean"].is_null());
    // Held against the same mode as rho_map: the posterior peaks where the likelihood does.
    EXPECT_NEAR(d["ml_estimate"].get<double>(), static_cast<double>(want.mode), 1e-8);
    EXPECT_NEAR(d["hpd_lower"].get<double>(), static_cast<double>(want.hpdLower), 1e-8);
    EXPECT_NEAR(d["sd"].get<double>(), static_cast<double>(want.sd), 1e-8);

    const std::vector<std::string> rows = linesOf(readBytes(dir.file("d.csv")));
    // A heading line and 12000 draws.
    ASSERT_EQ(rows.size(), 12001u);
    EXPECT_EQ(rows[1].rfind("1,1,1,", 0), 0u);
    // The draws are still numbered as four sets of 3000, and the third column runs through all: 3
    // x 3000 + 3000 = 12000.
    EXPECT_EQ(rows[12000].rfind("4,3000,12000,", 0), 0u);
    // A PNG file has these letters from its second byte on, after one that is not text.
    EXPECT_EQ(readBytes(dir.file("p.png")).substr(1, 3), "PNG");
    EXPECT_NE(exact.out.find("Exact posterior by quadrature: no chains"), std::string::npos) << exact.out;
}

}  // namespace
