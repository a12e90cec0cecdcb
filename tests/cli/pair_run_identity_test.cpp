// The engine's one-pair run from codes in memory (what the R and Python
// packages call) gives every figure the command line writes for the same
// data: the summary JSON's numbers and the draws CSV, compared bit for bit
// with the real program's files on the examples.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "cli/program.h"
#include "cli/run.h"
#include "engine/input_file.h"
#include "engine/pair_run.h"
#include "support/scratch_dir.h"
#include "texts/diagnostics_text.h"

namespace {

using nlohmann::json;

// The codes of an example file, read as the file's data stage reads them.
engine::PairCodes codesOf(const std::string& path)
{
    // A file refused by the first pass leaves the other alternative in the variant, and std::get
    // then throws, so the test fails here instead of comparing nothing.
    const auto first = engine::readFirstPass(path);
    const auto& header = std::get<engine::InputHeader>(first);
    engine::SecondPass fin;
    // The second pass needs the encoding that the first one found, and the markers must be skipped
    // before the first data line can be read. Both calls return something that tests true on
    // failure.
    EXPECT_FALSE(fin.open(path, header.encoding));
    EXPECT_FALSE(fin.skipMarkers());
    engine::PairCodes codes{header.Kx, header.Ky, {}, {}, header.firstName, header.secondName};
    // Exactly N lines are read, and each gives one entry to X and one to Y, so index i means the
    // same case in both lists.
    for (std::int32_t i = 0; i < header.N; ++i) {
        const auto line = std::get<engine::DataLine>(fin.readDataLine());
        codes.X.push_back(line.x);
        codes.Y.push_back(line.y);
    }
    fin.close();
    return codes;
}

// Equal bits, or both not written (JSON null for a figure without a value).
void expectSame(const json& written, std::optional<double> value, const char* what)
{
    SCOPED_TRACE(what);
    // A missing value, a NaN and an infinity are all treated as "no value", since JSON has no
    // number for them. Plain doubles also arrive here, converted to an optional that holds a
    // value.
    if (!value || !std::isfinite(*value)) {
        EXPECT_TRUE(written.is_null()) << written;
        return;
    }
    // This ends only the helper, so the caller goes on to its next figure. It must come before
    // get<double>(), which throws when the value is not a number.
    ASSERT_TRUE(written.is_number()) << written;
    // The bits are compared with no tolerance: even 0.0 against -0.0 fails, though == would call
    // them equal.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(written.get<double>()), std::bit_cast<std::uint64_t>(*value))
        << written.get<double>() << " vs " << *value;
}

void expectSameList(const json& written, const std::vector<double>& values, const char* what)
{
    // The lengths must agree before the loop, because reading a const JSON array past its end is
    // undefined.
    ASSERT_EQ(written.size(), values.size()) << what;
    for (std::size_t k = 0; k < values.size(); ++k)
        expectSame(written[k], values[k], what);
}

// The draws CSV: .chain,.iteration,.draw,rho with 17 significant digits.
std::vector<std::vector<double>> drawsOf(const std::string& text)
{
    std::vector<std::vector<double>> chains;
    std::istringstream in(text);
    std::string line;
    // The first line holds the column names and is dropped.
    std::getline(in, line);
    while (std::getline(in, line)) {
        const std::size_t comma = line.find(',');
        // Chain numbers in the file count from 1, and the list grows when a higher one appears. A
        // line starting "2," has its comma at position 1, gives chain 2 and is stored in
        // chains[1].
        const std::size_t chain = std::stoul(line.substr(0, comma));
        if (chains.size() < chain)
            chains.resize(chain);
        // Only the text after the last comma is read; the iteration and draw columns are passed
        // over, so the order of the rows is the order of the draws. Seventeen significant digits
        // are enough for strtod to give back the same double.
        chains[chain - 1].push_back(std::strtod(line.c_str() + line.rfind(',') + 1, nullptr));
    }
    return chains;
}

class PairRunIdentity : public ::testing::TestWithParam<const char*> {};

// Runs the program on one example, then the engine in this process on the same codes, and walks
// through both results side by side. Sizes are asserted before each loop that indexes both sides.
TEST_P(PairRunIdentity, EveryFigureAndDrawAsTheCommandLineWritesThem)
{
    const std::string input = std::string(POLYCHORIC_EXAMPLES_DIR) + "/" + GetParam();
    testsupport::ScratchDir dir;
    // The --kw value asks for a second bandwidth besides the opening one. It has to match the list
    // given to runPair below, or the passes would differ in number or in value.
    const testsupport::ProgramRun run =
        testsupport::runProgram({"analyse", input, "--report", dir.file("r.txt"), "--kw", "0.02", "--summary",
                                 dir.file("s.json"), "--draws", dir.file("d.csv"), "--quiet"},
                                dir.file(""));
    ASSERT_EQ(run.status, cli::kCompleted) << run.err;
    const json j = json::parse(testsupport::readBytes(dir.file("s.json")));

    // keepDraws is needed because the chains' states are compared with the draws CSV further down.
    // The bandwidths stand in the order in which the passes are compared, and the settings stay at
    // their defaults, as the command line above names none.
    const engine::PairRecord r =
        engine::runPair(codesOf(input), {.keepDraws = true, .bandwidths = {engine::kOpeningBandwidth, 0.02}, .settings = {}});
    ASSERT_EQ(r.end, engine::PairEnd::completed);

    const json& d = j["data"];
    EXPECT_EQ(d["N"], r.data.N);
    EXPECT_EQ(d["Kx"], r.data.Kx);
    EXPECT_EQ(d["Ky"], r.data.Ky);
    EXPECT_EQ(d["names"], json::array({r.data.firstName, r.data.secondName}));
    expectSame(d["pearson_r"], r.data.pearsonR, "pearson_r");
    expectSameList(d["cumulative_proportions"]["x"], r.data.cumx, "cumx");
    expectSameList(d["cumulative_proportions"]["y"], r.data.cumy, "cumy");
    expectSameList(d["thresholds"]["x"], r.data.Cx, "Cx");
    expectSameList(d["thresholds"]["y"], r.data.Cy, "Cy");

    const json& cycles = j["tuning"]["cycles"];
    ASSERT_EQ(cycles.size(), r.tuning.size());
    // Tuning cycles are matched by position: cycle c in the file against cycle c in memory, with
    // its start, its proposal width and its counts.
    for (std::size_t c = 0; c < r.tuning.size(); ++c) {
        expectSame(cycles[c]["start"], r.tuning[c].start, "cycle start");
        expectSame(cycles[c]["proposal_sd"], r.tuning[c].proposalSd, "cycle sd");
        EXPECT_EQ(cycles[c]["accepted"], r.tuning[c].accepted);
        EXPECT_EQ(cycles[c]["iterations"], r.tuning[c].iterations);
    }
    expectSame(j["tuning"]["main_start"], r.mainStart, "main_start");
    expectSame(j["tuning"]["main_proposal_sd"], r.mainProposalSd, "main_proposal_sd");

    const std::vector<std::vector<double>> draws = drawsOf(testsupport::readBytes(dir.file("d.csv")));
    ASSERT_EQ(j["chains"].size(), r.chains.size());
    ASSERT_EQ(draws.size(), r.chains.size());
    for (std::size_t c = 0; c < r.chains.size(); ++c) {
        EXPECT_EQ(j["chains"][c]["accepted"], r.chains[c].accepted);
        EXPECT_EQ(j["chains"][c]["iterations"], r.chains[c].iterations);
        ASSERT_EQ(draws[c].size(), r.chains[c].states.size());
        // An assertion that stops at the first differing draw: once two chains part, the later
        // draws would usually differ too and flood the output. The message counts chains and draws
        // from 1.
        for (std::size_t i = 0; i < draws[c].size(); ++i)
            ASSERT_EQ(std::bit_cast<std::uint64_t>(draws[c][i]), std::bit_cast<std::uint64_t>(r.chains[c].states[i]))
                << "chain " << c + 1 << " draw " << i + 1;
    }

    const json& p = j["posterior"];
    EXPECT_EQ(p["draws"], r.posterior.draws);
    expectSame(p["mean"], r.posterior.mean, "mean");
    expectSame(p["quartiles"]["q1"], r.posterior.Q1, "q1");
    expectSame(p["quartiles"]["median"], r.posterior.Med, "median");
    expectSame(p["quartiles"]["q3"], r.posterior.Q3, "q3");
    expectSame(p["interval_95"]["lower"], r.posterior.lower95, "lower95");
    expectSame(p["interval_95"]["upper"], r.posterior.upper95, "upper95");
    ASSERT_EQ(j["passes"].size(), r.passes.size());
    for (std::size_t k = 0; k < r.passes.size(); ++k) {
        expectSame(j["passes"][k]["kw"], r.passes[k].kw, "kw");
        expectSame(j["passes"][k]["rho_map"], r.passes[k].rhoMap, "rho_map");
    }

    // The diagnostics are optional in the record, so their presence is asserted before the
    // reference below is taken.
    ASSERT_TRUE(r.diagnostics);
    const diagnostics::Diagnostics& g = *r.diagnostics;
    const json& jd = j["diagnostics"];
    expectSame(jd["rhat"], g.rhat, "rhat");
    expectSame(jd["ess_bulk"], g.essBulk, "ess_bulk");
    expectSame(jd["ess_tail"], g.essTail, "ess_tail");
    expectSame(jd["mcse_mean"], g.mcseMean, "mcse_mean");
    expectSame(jd["mcse_q2.5"], g.mcseQ025, "mcse_q2.5");
    expectSame(jd["mcse_q97.5"], g.mcseQ975, "mcse_q97.5");
    expectSame(jd["sd"], g.sd, "sd");
    // The interval is one optional with two ends, while the file has two separate keys. Without an
    // interval, both keys must be null.
    expectSame(jd["hpd_lower"], g.hpd ? std::optional(g.hpd->lower) : std::nullopt, "hpd_lower");
    expectSame(jd["hpd_upper"], g.hpd ? std::optional(g.hpd->upper) : std::nullopt, "hpd_upper");
    expectSame(jd["ml_estimate"], g.fit.estimate, "ml_estimate");
    expectSame(jd["ml_se"], g.fit.se, "ml_se");
    expectSame(jd["g2"], g.fit.g2, "g2");
    EXPECT_EQ(jd["df"], g.fit.df);
    expectSame(jd["p_value"], g.fit.pValue, "p_value");
    ASSERT_EQ(jd["warnings"].size(), g.warnings.size());
    // Warnings are compared in order and by the name of their kind only; their other contents are
    // not checked here.
    for (std::size_t k = 0; k < g.warnings.size(); ++k)
        EXPECT_EQ(jd["warnings"][k]["kind"], texts::warningKindName(g.warnings[k].kind));
}

INSTANTIATE_TEST_SUITE_P(Examples, PairRunIdentity,
                         ::testing::Values("taste_price_sjis.txt", "satisfaction_utf8_bom.txt", "large_6x6.txt"));

}  // namespace
