// matrix --model joint as a script runs it: the three files and the draws,
// read back and checked against each other, and its own refusals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <sstream>

#include "cli/program.h"

namespace {

namespace fs = std::filesystem;

// Three items over 90 cases that go up together, some answers missing.
std::string surveyCsv()
{
    std::string csv = "q1,q2,q3\n";
    // The first two items run from 1 to 4 and the third from 1 to 3. The second follows the first,
    // but is one step higher, wrapping round, in every other block of four cases. For i = 7 that
    // gives a = 4, b = (3 + 1) % 4 + 1 = 1 and c = 2.
    for (int i = 0; i < 90; ++i) {
        const int a = i % 4 + 1;
        const int b = (i % 4 + (i / 4) % 2) % 4 + 1;
        const int c = (i % 4) / 2 + 1 + (i % 5 == 0 ? 1 : 0);
        // The second answer is left empty for i = 3, 13, ... 83. That is nine cases, so a pair
        // with q2 has 81 of the 90.
        csv += std::to_string(a) + "," + (i % 10 == 3 ? "" : std::to_string(b)) + "," + std::to_string(c) + "\n";
    }
    return csv;
}

struct JointMatrix : ::testing::Test {
    testsupport::ScratchDir scratch;
    // Puts the command's name in front, so the tests list only what follows "matrix".
    testsupport::ProgramRun run(const std::vector<std::string>& args)
    {
        std::vector<std::string> all{"matrix"};
        all.insert(all.end(), args.begin(), args.end());
        return testsupport::runProgram(all, scratch.file(""));
    }
};

// Splits at every comma and knows nothing of quotes, which is enough for plain numbers and item
// names. An empty field at the end of a line is dropped: "1,2," gives two fields. The line end
// that closes the file adds no row.
std::vector<std::vector<std::string>> csvRows(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::istringstream l(line);
        std::string f;
        while (std::getline(l, f, ','))
            fields.push_back(f);
        rows.push_back(fields);
    }
    return rows;
}

TEST_F(JointMatrix, WritesTheFilesWhoseMeansAreThoseOfTheDraws)
{
    const std::string data = scratch.file("survey.csv");
    testsupport::writeBytes(data, surveyCsv());
    const std::string out = scratch.file("joint");
    const std::string drawsFile = scratch.file("draws.csv");
    // Short chains keep the test quick. The comparison of means is exact arithmetic on the same
    // draws, so it does not need chains that have converged.
    const auto r = run({data, "--out", out, "--model", "joint", "--warmup", "50", "--sweeps", "100", "--draws",
                        drawsFile, "--jobs", "2"});
    ASSERT_EQ(r.status, 0) << r.err;

    // The draws: 4 chains x 100 sweeps x 3 pairs, and their means per pair.
    const auto draws = csvRows(testsupport::readBytes(drawsFile));
    ASSERT_EQ(draws.size(), 1U + 4 * 100 * 3);
    EXPECT_EQ(draws[0], (std::vector<std::string>{".chain", ".iteration", ".draw", "item1", "item2", "rho"}));
    std::map<std::string, double> sums;
    for (std::size_t k = 1; k < draws.size(); ++k) {
        const double rho = std::stod(draws[k][5]);
        ASSERT_TRUE(rho > -1.0 && rho < 1.0);
        // The key, such as "q1-q2", is built in the same way from the JSON pairs further down; the
        // order of the two items has to agree in both files.
        sums[draws[k][3] + "-" + draws[k][4]] += rho;
    }
    // The draw number runs on through the chains, from 1 to 4 x 100 = 400, and is shared by the
    // three pairs of a sweep.
    EXPECT_EQ(draws.back()[0], "4");
    EXPECT_EQ(draws.back()[2], "400");

    const auto doc = nlohmann::json::parse(testsupport::readBytes(out + ".json"));
    EXPECT_EQ(doc["settings"]["model"], "joint");
    EXPECT_EQ(doc["settings"]["method"], "mcmc");
    EXPECT_TRUE(doc["settings"]["sampler"].get<std::string>().starts_with("data augmentation"));
    // The one-pair chains' settings are not this run's.
    EXPECT_FALSE(doc["settings"].contains("iterations_per_chain"));
    EXPECT_EQ(doc["settings"]["missing_values"], "augmented, missing at random");
    EXPECT_EQ(doc["settings"]["kept_sweeps_per_chain"], 100);
    // Starts as the identity because the file lists only the pairs; the ones on the diagonal are
    // never filled in from it.
    double means[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const auto& p : doc["pairs"]) {
        const std::string key = p["item1"].get<std::string>() + "-" + p["item2"].get<std::string>();
        // Each pair has 400 draws in the file. So close an agreement also requires that the draws
        // are written with nearly all their digits.
        EXPECT_NEAR(p["mean"].get<double>(), sums[key] / 400.0, 1e-12) << key;
        // Turns the digit of the name into an index, "q1" into 0 and "q3" into 2. This works only
        // for names of one letter and one digit.
        const int i = p["item1"].get<std::string>()[1] - '1';
        const int j = p["item2"].get<std::string>()[1] - '1';
        means[i][j] = means[j][i] = p["mean"].get<double>();
        EXPECT_TRUE(p["rhat"].is_number());
        EXPECT_TRUE(p["ml_estimate"].is_number());
    }
    EXPECT_EQ(doc["pairs"][0]["n"], 81);  // q2 is missing in every tenth case
    // The pair q1 and q3, the only one without q2 and so the only one with all 90 cases.
    EXPECT_EQ(doc["pairs"][1]["n"], 90);
    EXPECT_EQ(doc["pairs"][0]["status"], "estimated");
    // The wide matrix holds the same means, and they form a positive-definite
    // matrix (Sylvester's criterion).
    const auto wide = csvRows(testsupport::readBytes(out + "-matrix.csv"));
    ASSERT_EQ(wide.size(), 4U);
    // Row 0 and column 0 hold the names, so row 1, column 2 is q1 with q2.
    EXPECT_NEAR(std::stod(wide[1][2]), means[0][1], 1e-15);
    // The leading minors of order 2 and 3; the one of order 1 is the 1 on the diagonal. For a
    // correlation matrix of three items the determinant is 1 + 2abc - a² - b² - c².
    const double m2 = 1.0 - means[0][1] * means[0][1];
    const double m3 = 1.0 + 2.0 * means[0][1] * means[0][2] * means[1][2] - means[0][1] * means[0][1]
                      - means[0][2] * means[0][2] - means[1][2] * means[1][2];
    EXPECT_GT(m2, 0.0);
    EXPECT_GT(m3, 0.0);
    const auto& lambda = doc["smallest_eigenvalue_posterior"];
    EXPECT_GT(lambda["q2.5"].get<double>(), 0.0);
    // The eigenvalues of a 3 x 3 correlation matrix add up to 3, so the smallest cannot exceed 1
    // and reaches it only when all correlations are zero.
    EXPECT_LT(lambda["q97.5"].get<double>(), 1.0);
    const auto& alpha = doc["ordinal_alpha_posterior"];
    EXPECT_LT(alpha["q2.5"].get<double>(), alpha["q97.5"].get<double>());
}

TEST_F(JointMatrix, OptionsThatDoNotFitTheModelAreRefusedAndNothingIsWritten)
{
    const std::string data = scratch.file("survey.csv");
    testsupport::writeBytes(data, surveyCsv());
    const std::string out = scratch.file("r");
    // The first and last cases fit the joint model but ask for something it refuses; the second
    // and third give its options without choosing it. Each is added to a command line that is in
    // order by itself, so the added options alone bring the refusal.
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--model", "joint", "--shard", "0/2"}, "cannot be split over machines"},
        {{"--warmup", "10"}, "--warmup belongs to the joint model"},
        {{"--draws", "d.csv"}, "--draws belongs to the joint model"},
        {{"--model", "both"}, "--model both: give pairwise or joint"},
        {{"--model", "joint", "--sweeps", "1"}, "--sweeps 1: give the kept sweeps"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{data, "--out", out};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = run(args);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(out + ".json"));
    }
}

TEST_F(JointMatrix, MoreItemsThanTheJointModelTakesAreRefusedWithThePairwiseModelNamed)
{
    // 201 two-category items over four cases.
    std::string csv;
    // The header runs from i0 to i200, one item more than the 200 the model takes.
    for (int j = 0; j < 201; ++j)
        csv += (j > 0 ? ",i" : "i") + std::to_string(j);
    csv += "\n";
    for (int i = 0; i < 4; ++i) {
        // The answers alternate between 1 and 2 down each column and along each row, so no item is
        // constant: the first column reads 1, 2, 1, 2.
        for (int j = 0; j < 201; ++j)
            csv += (j > 0 ? "," : "") + std::to_string((i + j) % 2 + 1);
        csv += "\n";
    }
    const std::string data = scratch.file("wide.csv");
    testsupport::writeBytes(data, csv);
    const std::string out = scratch.file("w");
    const auto r = run({data, "--out", out, "--model", "joint"});
    // Status 1 and not the 2 of the mistakes above: the options fit together, and the number of
    // items is known only from the data file.
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("201 items; the joint model takes at most 200. Use --model pairwise for more."),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(out + ".json"));
}

}  // namespace
