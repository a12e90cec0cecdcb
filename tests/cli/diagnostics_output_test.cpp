// The diagnostics as the command line gives them, from the real program on
// an example file: the summary JSON's figures against R's packages on the
// program's own chains for that file (tests/diagnostics/fixtures),
// the closing summary on standard output, and nothing there with --quiet.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <tuple>

#include "support/scratch_dir.h"
#include "cli/program.h"
#include "cli/run.h"
#include "diagnostics/fixture_files.h"

namespace {

using testsupport::readBytes;

const std::string kTastePrice = std::string(POLYCHORIC_EXAMPLES_DIR) + "/taste_price_sjis.txt";

TEST(CommandLineDiagnostics, SummaryJsonAndClosingLinesOnTheTasteExample)
{
    testsupport::ScratchDir dir;
    testsupport::ScratchDir scratch;
    const testsupport::ProgramRun r = testsupport::runProgram(
        {"analyse", kTastePrice, "--report", dir.file("r.txt"), "--summary", dir.file("s.json")}, scratch.file(""));
    ASSERT_EQ(r.status, cli::kCompleted) << r.err;
    const nlohmann::json j = nlohmann::json::parse(readBytes(dir.file("s.json")));
    const nlohmann::json& d = j["diagnostics"];

    // The fixture's draws are this program's chains on this file, written
    // before the engine's own exp and log moved their last bits: the figures
    // agree far inside the sampling noise, not to the bit.
    const auto convergence = fixtures::expected("convergence_expected.txt").at("taste");
    for (const char* key : {"rhat", "ess_bulk", "ess_tail", "mcse_mean", "mcse_q2.5", "mcse_q97.5", "sd"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(d[key].is_number());
        const double want = *convergence.at(key);
        EXPECT_NEAR(d[key].get<double>(), want, 1e-3 * want);
    }
    EXPECT_NEAR(d["hpd_lower"].get<double>(), *convergence.at("hpd_lower"), 1e-6);
    EXPECT_NEAR(d["hpd_upper"].get<double>(), *convergence.at("hpd_upper"), 1e-6);

    const auto model = fixtures::expected("model_expected.txt").at("taste");
    EXPECT_NEAR(d["ml_estimate"].get<double>(), *model.at("rho_two_step"), 2e-4);
    EXPECT_NEAR(d["g2"].get<double>(), *model.at("g2_tight"), 1e-3 * *model.at("g2_tight"));
    EXPECT_EQ(d["df"], 15);
    EXPECT_NEAR(d["p_value"].get<double>(), *model.at("p_value"), 2e-3);
    EXPECT_NEAR(d["ml_se"].get<double>(), *model.at("se"), 1e-2 * *model.at("se"));
    EXPECT_EQ(d["ml_at_boundary"], false);
    // N p of the cell that R's fitted probabilities expect least in, at R's
    // own maximum: both searches stop within a hair of the same rho.
    const auto counts = fixtures::expected("expected_counts.txt");
    EXPECT_NEAR(d["smallest_expected_count"].get<double>(), *counts.at("taste").at("smallest_expected"),
                1e-5 * *counts.at("taste").at("smallest_expected"));
    EXPECT_TRUE(d["warnings"].is_array());
    EXPECT_TRUE(d["warnings"].empty());
    ASSERT_EQ(d["chain_means"].size(), 4u);

    // The closing summary: estimate, convergence, model check, warnings.
    EXPECT_EQ(r.out.rfind("rho = ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\nR-hat 1.00"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nML estimate 0.50"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("df = 15, p = 0.05"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nNo warnings.\n"), std::string::npos) << r.out;

    const testsupport::ProgramRun quiet =
        testsupport::runProgram({"analyse", kTastePrice, "--report", dir.file("q.txt"), "--quiet"}, scratch.file(""));
    EXPECT_EQ(quiet.status, cli::kCompleted);
    EXPECT_EQ(quiet.out, "");
    EXPECT_EQ(readBytes(dir.file("q.txt")), readBytes(dir.file("r.txt"))) << "the report keeps its lines";
}

// The 6 x 6 example of 2800 cases with rho near 0.76: its far corners expect
// almost no cases, so the G2 test is doubted, with the share of the cells
// below 5 that R's fitted probabilities give for this table.
TEST(CommandLineDiagnostics, SparseCornersDoubtTheModelTest)
{
    testsupport::ScratchDir dir;
    testsupport::ScratchDir scratch;
    const std::string input = std::string(POLYCHORIC_EXAMPLES_DIR) + "/large_6x6.txt";
    const testsupport::ProgramRun r = testsupport::runProgram(
        {"analyse", input, "--report", dir.file("r.txt"), "--summary", dir.file("s.json")}, scratch.file(""));
    ASSERT_EQ(r.status, cli::kCompleted) << r.err;
    const nlohmann::json diagnostics = nlohmann::json::parse(readBytes(dir.file("s.json")))["diagnostics"];
    const nlohmann::json& warnings = diagnostics["warnings"];
    const auto counts = fixtures::expected("expected_counts.txt").at("large");
    // The far corner's count, which moves fastest with rho, as R gives it.
    EXPECT_NEAR(diagnostics["smallest_expected_count"].get<double>(), *counts.at("smallest_expected"),
                1e-5 * *counts.at("smallest_expected"));
    ASSERT_EQ(warnings.size(), 1u) << warnings.dump();
    EXPECT_EQ(warnings[0]["kind"], "expected_counts_low");
    EXPECT_EQ(warnings[0]["value"].get<double>(), *counts.at("below_5") / *counts.at("cells"));
    EXPECT_EQ(warnings[0]["limit"].get<double>(), 0.2);
    EXPECT_NE(warnings[0]["text"].get<std::string>().find("22.2% of the cells"), std::string::npos);
    EXPECT_NE(r.out.find("\nWarning: Under the fitted model 22.2% of the cells"), std::string::npos) << r.out;
}

// The classic tetrachoric table with an empty corner (80, 40 / 0, 80): its
// likelihood rises all the way to rho = 1, so the ML estimate is 1 itself,
// at the boundary, without a standard error and with the warning, in the
// JSON and in the closing lines alike.
TEST(CommandLineDiagnostics, EmptyCornerPutsTheEstimateAtTheEnd)
{
    testsupport::ScratchDir dir;
    testsupport::ScratchDir scratch;
    std::string text = "empty corner\n/ categories\n2 2\n/ names\nid X Y\n/ data\n";
    int id = 0;
    for (const auto& [x, y, n] : {std::tuple{1, 1, 80}, std::tuple{1, 2, 40}, std::tuple{2, 2, 80}})
        for (int i = 0; i < n; ++i)
            text += std::to_string(++id) + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
    testsupport::writeBytes(dir.file("corner.txt"), text + "/ end\n");
    const testsupport::ProgramRun r = testsupport::runProgram(
        {"analyse", dir.file("corner.txt"), "--report", dir.file("r.txt"), "--summary", dir.file("s.json")},
        scratch.file(""));
    ASSERT_EQ(r.status, cli::kCompleted) << r.err;
    const nlohmann::json d = nlohmann::json::parse(readBytes(dir.file("s.json")))["diagnostics"];
    EXPECT_EQ(d["ml_estimate"].get<double>(), 1.0);
    EXPECT_EQ(d["ml_at_boundary"], true);
    EXPECT_TRUE(d["ml_se"].is_null());
    EXPECT_GE(d["g2"].get<double>(), 0.0);
    ASSERT_EQ(d["warnings"].size(), 1u) << d["warnings"].dump();
    EXPECT_EQ(d["warnings"][0]["kind"], "fit_at_boundary");
    EXPECT_NE(r.out.find("\nML estimate 1.00000 (at the limit), SE undefined;"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nWarning: The likelihood is highest at rho = 1.00000"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("No warnings."), std::string::npos) << r.out;
}

}  // namespace
