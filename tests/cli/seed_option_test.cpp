// --seed on both commands: what is taken and what is refused, that the
// seed reaches the chains and is recorded in the JSON files and the closing
// lines, and that a pair of the matrix draws what the one-pair run of its
// cases draws with the same seed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/program.h"
#include "cli/run.h"
#include "support/scratch_dir.h"

namespace {

using testsupport::readBytes;
using testsupport::writeBytes;

const std::string kTastePrice = std::string(POLYCHORIC_EXAMPLES_DIR) + "/taste_price_sjis.txt";

// An empty result means that the command was accepted without a seed. A refused command also
// returns empty, but it records a failure with the refusal's message first, so the two cannot be
// confused in a passing test.
std::optional<std::uint32_t> parsedSeed(const std::vector<std::string>& args)
{
    const cli::Command c = cli::parseArguments(args);
    if (const auto* a = std::get_if<cli::AnalyseRequest>(&c))
        return a->seed;
    if (const auto* m = std::get_if<cli::MatrixRequest>(&c))
        return m->seed;
    ADD_FAILURE() << "refused: " << std::get<cli::UsageError>(c).message;
    return std::nullopt;
}

TEST(SeedOption, BothCommandsTakeAWholeNumberFrom1To2To32Minus1)
{
    // The shortest argument lists used here for each command, both accepted without --seed, so
    // whatever changes below comes from the added option.
    const std::vector<std::string> analyse = {"analyse", "in.txt", "--report", "r.txt"};
    const std::vector<std::string> matrix = {"matrix", "data.csv", "--out", "m"};
    for (const auto& command : {analyse, matrix}) {
        SCOPED_TRACE(command[0]);
        EXPECT_EQ(parsedSeed(command), std::nullopt);
        // Both ends of the range are taken, 4294967295 being the largest 32-bit unsigned value.
        // Leading zeros are read as decimal: "0042" is 42, not the octal 34.
        for (const auto& [text, value] : {std::pair{"1", 1u}, {"4294967295", 4294967295u}, {"0042", 42u}}) {
            std::vector<std::string> args = command;
            args.insert(args.end(), {"--seed", text});
            EXPECT_EQ(parsedSeed(args), value) << text;
        }
        // Zero and 4294967296 lie one step outside the range, and the twenty nines overflow even
        // 64 bits. The others are not plain digits from start to end: signs, blanks, a fraction,
        // an exponent, a hexadecimal prefix, a word and nothing at all.
        for (const char* text : {"0", "4294967296", "99999999999999999999", "-1", "+7", " 7", "7 ", "1.5", "1e3",
                                 "0x10", "seven", ""}) {
            std::vector<std::string> args = command;
            args.insert(args.end(), {"--seed", text});
            const cli::Command c = cli::parseArguments(args);
            // get_if gives null when the command was accepted, so this is asserted before the
            // message is read. The message must quote the text exactly as it was given, blanks
            // included.
            const auto* e = std::get_if<cli::UsageError>(&c);
            ASSERT_NE(e, nullptr) << text;
            EXPECT_EQ(e->message, "--seed " + std::string(text)
                                      + ": give the seed as a whole number from 1 to 4294967295, such as 20250101");
        }
    }
}

TEST(SeedOption, AMistakenSeedExits2BeforeAnythingIsWritten)
{
    // The results would go into one directory, while runProgram keeps the captured output and
    // error text in the other, so the two never mix.
    testsupport::ScratchDir dir;
    testsupport::ScratchDir scratch;
    const auto analyse =
        testsupport::runProgram({"analyse", kTastePrice, "--report", dir.file("r.txt"), "--seed", "0"}, scratch.file(""));
    EXPECT_EQ(analyse.status, cli::kUsage);
    EXPECT_NE(analyse.err.find("--seed 0: give the seed as a whole number"), std::string::npos) << analyse.err;
    writeBytes(dir.file("survey.csv"), "q1,q2\n1,1\n2,2\n1,2\n2,1\n");
    const auto matrix = testsupport::runProgram(
        {"matrix", dir.file("survey.csv"), "--out", dir.file("m"), "--seed", "4294967296"}, scratch.file(""));
    EXPECT_EQ(matrix.status, cli::kUsage);
    EXPECT_NE(matrix.err.find("--seed 4294967296: "), std::string::npos) << matrix.err;
    // Checked after both runs: neither command may leave the main file it was asked for.
    EXPECT_FALSE(std::filesystem::exists(dir.file("r.txt")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("m.json")));
}

// A final line end adds no empty entry, so back() is the last line that has text.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The figures that come from the chains alone, bit for bit.
struct ChainFigures {
    // The defaulted comparison uses == on every member, with no tolerance. A NaN in any of them
    // would make two sets unequal, even to themselves.
    double rhat, essBulk, essTail, map;
    bool operator==(const ChainFigures&) const = default;
};

ChainFigures analyseFigures(const nlohmann::json& summary)
{
    const nlohmann::json& d = summary["diagnostics"];
    // The first pass's maximum is taken here, to be set against the single "map" figure of a
    // matrix pair below. get<double>() throws on a null, so a figure without a value fails the
    // test.
    return {d["rhat"].get<double>(), d["ess_bulk"].get<double>(), d["ess_tail"].get<double>(),
            summary["passes"][0]["rho_map"].get<double>()};
}

ChainFigures matrixFigures(const nlohmann::json& matrix)
{
    const nlohmann::json& p = matrix["pairs"][0];
    return {p["rhat"].get<double>(), p["ess_bulk"].get<double>(), p["ess_tail"].get<double>(), p["map"].get<double>()};
}

// Four one-pair runs come first: without a seed, twice with 31 and once with 32. Their files show
// that the seed is recorded, repeats and matters; the first two then serve as the expected figures
// for matrix runs over the same cases.
TEST(SeedOption, TheSeedMovesTheChainsIsRecordedAndAMatrixPairDrawsAsItsOnePairRun)
{
    testsupport::ScratchDir dir;
    testsupport::ScratchDir scratch;
    // Two items of 3 levels over 90 cases, as a questionnaire and as the
    // one-pair file of the same cases.
    std::string csv = "q1,q2\n";
    std::string pair = "pair\n/ categories\n3 3\n/ names\ncase q1 q2\n/ data\n";
    // The second answer is the first moved up one level when i divides by 5 and one more when it
    // divides by 7, wrapping after level 3. Case i = 5 gives 3 and 1, case i = 7 gives 2 and 3,
    // and i = 1 gives 2 and 2. The answers agree in 62 of the 90 cases, so the items are related
    // but not identical.
    for (int i = 0; i < 90; ++i) {
        const int a = i % 3 + 1;
        const int b = (i % 3 + (i % 5 == 0 ? 1 : 0) + (i % 7 == 0 ? 1 : 0)) % 3 + 1;
        csv += std::to_string(a) + "," + std::to_string(b) + "\n";
        pair += std::to_string(i + 1) + " " + std::to_string(a) + " " + std::to_string(b) + "\n";
    }
    writeBytes(dir.file("survey.csv"), csv);
    writeBytes(dir.file("pair.txt"), pair + "/ end\n");

    // Each run writes a report and a summary under its own name, so all four can be compared
    // afterwards. The status is checked with EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    const auto analyse = [&](const std::string& name, const std::vector<std::string>& extra) {
        std::vector<std::string> args = {"analyse", dir.file("pair.txt"), "--report", dir.file(name + ".txt"),
                                         "--summary", dir.file(name + ".json")};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto r = testsupport::runProgram(args, scratch.file(""));
        EXPECT_EQ(r.status, cli::kCompleted) << r.err;
        return r;
    };
    const auto fixedRun = analyse("fixed", {});
    const auto seededRun = analyse("seeded", {"--seed", "31"});
    analyse("again", {"--seed", "31"});
    analyse("other", {"--seed", "32"});
    const nlohmann::json fixed = nlohmann::json::parse(readBytes(dir.file("fixed.json")));
    const nlohmann::json seeded = nlohmann::json::parse(readBytes(dir.file("seeded.json")));

    EXPECT_FALSE(fixed.contains("seed"));
    EXPECT_EQ(seeded["seed"], 31);
    // The seed is named on the last line of standard output here; the matrix command names it on
    // standard error, as checked further down.
    EXPECT_EQ(lines(seededRun.out).back(), "Random numbers from seed 31.");
    EXPECT_EQ(fixedRun.out.find("seed"), std::string::npos) << fixedRun.out;
    // Equal seeds must give reports equal byte for byte, not just equal figures.
    EXPECT_EQ(readBytes(dir.file("seeded.txt")), readBytes(dir.file("again.txt")));
    EXPECT_NE(analyseFigures(seeded), analyseFigures(fixed));
    EXPECT_NE(analyseFigures(seeded),
              analyseFigures(nlohmann::json::parse(readBytes(dir.file("other.json")))));
    // The report keeps its lines: the same ones, with other figures.
    const auto fixedReport = lines(readBytes(dir.file("fixed.txt")));
    const auto seededReport = lines(readBytes(dir.file("seeded.txt")));
    ASSERT_EQ(seededReport.size(), fixedReport.size());
    // Only the first four characters of each line are compared, enough to see that the lines keep
    // their order while the figures after them may change. A shorter line is compared whole.
    for (std::size_t i = 0; i < fixedReport.size(); ++i)
        EXPECT_EQ(seededReport[i].substr(0, 4), fixedReport[i].substr(0, 4)) << "line " << i + 1;

    // Each entry pairs a seed with the figures of the one-pair run that used it; the entry with an
    // empty seed runs without the option. Both rounds write to the same output name, so each file
    // is read before the next round replaces it.
    for (const auto& [seed, want] : {std::pair{std::string("31"), analyseFigures(seeded)},
                                     std::pair{std::string(), analyseFigures(fixed)}}) {
        SCOPED_TRACE(seed);
        // The method is named outright because the figures compared are those of the chains.
        std::vector<std::string> args = {"matrix", dir.file("survey.csv"), "--out", dir.file("m"), "--method", "mcmc"};
        if (!seed.empty())
            args.insert(args.end(), {"--seed", seed});
        const auto r = testsupport::runProgram(args, scratch.file(""));
        ASSERT_EQ(r.status, cli::kCompleted) << r.err;
        const nlohmann::json m = nlohmann::json::parse(readBytes(dir.file("m.json")));
        EXPECT_EQ(matrixFigures(m), want);
        if (seed.empty()) {
            EXPECT_FALSE(m["settings"].contains("seed"));
            EXPECT_EQ(r.err.find("seed"), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(m["settings"]["seed"], 31);
            EXPECT_NE(r.err.find("\nRandom numbers from seed 31.\n"), std::string::npos) << r.err;
        }
    }
}

// A split matrix keeps the seed: each shard records it among the settings
// that decide the figures, the merge writes what one machine writes with
// that seed, and shards of other seeds are not merged.
TEST(SeedOption, ShardsOfASplitShareTheirSeed)
{
    testsupport::ScratchDir dir;
    testsupport::ScratchDir scratch;
    std::string csv = "q1,q2,q3\n";
    // Three items of 3, 3 and 2 levels, changing at different rates: i = 5 gives 3, 3 and 1. They
    // make three pairs, to be divided between two shards.
    for (int i = 0; i < 60; ++i)
        csv += std::to_string(i % 3 + 1) + "," + std::to_string((i / 2) % 3 + 1) + "," + std::to_string((i % 4) / 2 + 1)
               + "\n";
    writeBytes(dir.file("survey.csv"), csv);
    const auto run = [&](const std::vector<std::string>& args) {
        return testsupport::runProgram(args, scratch.file(""));
    };
    // The unsplit run with the same seed is the reference that the merged files are held against.
    ASSERT_EQ(run({"matrix", dir.file("survey.csv"), "--out", dir.file("one"), "--seed", "31", "--quiet"}).status,
              cli::kCompleted);
    // Both shards use the same --out name, which is how the merge, given only that name, finds
    // them together.
    for (const char* k : {"0/2", "1/2"})
        ASSERT_EQ(run({"matrix", dir.file("survey.csv"), "--out", dir.file("split"), "--shard", k, "--seed", "31",
                       "--quiet"})
                      .status,
                  cli::kCompleted);
    const auto merged = run({"merge", dir.file("split")});
    ASSERT_EQ(merged.status, cli::kCompleted) << merged.err;
    EXPECT_NE(merged.err.find("\nRandom numbers from seed 31.\n"), std::string::npos) << merged.err;
    // The pairs' table must match the unsplit run byte for byte; of the merged JSON only the
    // recorded seed is checked.
    EXPECT_EQ(readBytes(dir.file("split-pairs.csv")), readBytes(dir.file("one-pairs.csv")));
    EXPECT_EQ(nlohmann::json::parse(readBytes(dir.file("split.json")))["settings"]["seed"], 31);

    // Running the second shard again under the same name leaves a split whose first shard has seed
    // 31 and whose second has 32.
    ASSERT_EQ(run({"matrix", dir.file("survey.csv"), "--out", dir.file("split"), "--shard", "1/2", "--seed", "32",
                   "--quiet"})
                  .status,
              cli::kCompleted);
    // The earlier merge succeeded and left its files. They are removed so that the last check
    // tells whether the refused merge wrote a result of its own.
    for (const char* merged : {"split.json", "split-pairs.csv", "split-matrix.csv"})
        std::filesystem::remove(dir.file(merged));
    const auto mixed = run({"merge", dir.file("split")});
    // Any status but completion will do; the message is what shows that differing settings were
    // the reason.
    EXPECT_NE(mixed.status, cli::kCompleted);
    EXPECT_NE(mixed.err.find("with other settings"), std::string::npos) << mixed.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("split.json")));
}

// The joint model's chains take the seed as the pairs' do: the same seed
// gives the same files, another seed or none other figures.
TEST(SeedOption, TheJointModelStartsFromTheSeedToo)
{
    testsupport::ScratchDir dir;
    testsupport::ScratchDir scratch;
    std::string csv = "q1,q2,q3\n";
    for (int i = 0; i < 60; ++i)
        csv += std::to_string(i % 3 + 1) + "," + std::to_string((i / 2) % 3 + 1) + "," + std::to_string((i % 4) / 2 + 1)
               + "\n";
    writeBytes(dir.file("survey.csv"), csv);
    // Returns the whole pairs' table as bytes, so the comparisons below are exact. The seed
    // arrives as a list of arguments, and an empty list runs without the option.
    const auto run = [&](const std::string& out, const std::vector<std::string>& seed) {
        std::vector<std::string> args = {"matrix", dir.file("survey.csv"), "--out", dir.file(out), "--model", "joint"};
        args.insert(args.end(), seed.begin(), seed.end());
        const auto r = testsupport::runProgram(args, scratch.file(""));
        EXPECT_EQ(r.status, cli::kCompleted) << r.err;
        return readBytes(dir.file(out + "-pairs.csv"));
    };
    // The first run is the reference: b repeats its seed and must match, while c with another seed
    // and d with none must each differ from it.
    const std::string seeded = run("a", {"--seed", "5"});
    EXPECT_EQ(run("b", {"--seed", "5"}), seeded);
    EXPECT_NE(run("c", {"--seed", "6"}), seeded);
    EXPECT_NE(run("d", {}), seeded);
    // The seed is recorded among the settings only when one was given; a run without it has no
    // such key, rather than a null or a default.
    EXPECT_EQ(nlohmann::json::parse(readBytes(dir.file("a.json")))["settings"]["seed"], 5);
    EXPECT_FALSE(nlohmann::json::parse(readBytes(dir.file("d.json")))["settings"].contains("seed"));
}

}  // namespace
