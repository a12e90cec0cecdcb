// The matrix split into shards as a cluster runs it: each shard a separate
// process writing one file, merged into the files a run on one machine
// writes; shards that do not belong together refused, naming them.
#include <gtest/gtest.h>

#include <signal.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <thread>

#include "cli/program.h"

namespace {

namespace fs = std::filesystem;

// Items of 2, 2 and 3 answers over 40 cases, some missing: three cheap
// pairs of different costs.
std::string smallSurvey()
{
    // The id column is not counted as an item: the merge reports 3 items and 3 pairs for this
    // file.
    std::string csv = "id,a,b,c\n";
    for (int i = 0; i < 40; ++i) {
        const int a = i % 2 + 1;
        // b repeats a in three cases of five and is the other answer in the rest: for i = 3, a is
        // 2 and b is 3 - 2 = 1, which gives the row 503,2,1,2.
        const int b = (i % 5 < 3 ? a : 3 - a);
        const int c = (i / 2 + i % 3) % 3 + 1;
        // b is left empty at i = 4, 17 and 30, so the pairs with b have 37 complete cases and the
        // pair of a and c has 40.
        csv += std::to_string(500 + i) + "," + std::to_string(a) + "," + (i % 13 == 4 ? "" : std::to_string(b)) + ","
               + std::to_string(c) + "\n";
    }
    return csv;
}

// Three items whose top answers each appear only where the other two are
// missing: no pair can be estimated, so their shards cost nothing.
std::string survey(int variant)
{
    std::string csv = "x,y,z\n";
    // These rows hold answers 1 and 2 alone. The variant adds complete rows, so survey(1) has the
    // same columns as survey(0) but other bytes.
    for (int i = 0; i < 30 + variant; ++i)
        csv += std::to_string(i % 2 + 1) + "," + std::to_string((i / 2) % 2 + 1) + "," + std::to_string((i / 3) % 2 + 1)
               + "\n";
    // Each of these rows answers one item with 3. A pair leaves them out for the missing answer,
    // so of three categories the top one is empty among its complete cases.
    csv += "3,,\n,3,\n,,3\n";
    return csv;
}

// Shards and merges run as separate processes that share nothing but the files in the scratch
// folder, where the streams are captured too.
struct MatrixShards : ::testing::Test {
    testsupport::ScratchDir scratch;
    testsupport::ProgramRun run(const std::vector<std::string>& args)
    {
        return testsupport::runProgram(args, scratch.file(""));
    }
    std::string shard(const std::string& prefix, int k, int n)
    {
        // k counts from 0 to n - 1, so the last of three shards under s is s.shard-2-of-3.json.
        // The tests rely on this name both to find shards and to predict messages.
        return prefix + ".shard-" + std::to_string(k) + "-of-" + std::to_string(n) + ".json";
    }
    bool anyOutput(const std::string& prefix)
    {
        // These are the three files of a finished matrix; shard files do not count, so this can be
        // asked of a prefix that has shards.
        return fs::exists(prefix + "-pairs.csv") || fs::exists(prefix + "-matrix.csv") || fs::exists(prefix + ".json");
    }
    // The shards of `data` split `n` ways under `prefix`.
    void runShards(const std::string& data, const std::string& prefix, int n, int expectedStatus,
                   const std::vector<std::string>& more = {})
    {
        // The ASSERTs leave this helper and not the test that called it, so after a failure the
        // remaining shards are skipped but the caller goes on.
        for (int k = 0; k < n; ++k) {
            std::vector<std::string> args{"matrix", data, "--out", prefix, "--shard",
                                          std::to_string(k) + "/" + std::to_string(n), "--jobs", "2", "--quiet"};
            args.insert(args.end(), more.begin(), more.end());
            const auto r = run(args);
            ASSERT_EQ(r.status, expectedStatus) << r.err;
            // The file must be there for status 3 as well: a shard whose pairs have no estimate is
            // still needed by the merge.
            ASSERT_TRUE(fs::exists(shard(prefix, k, n)));
        }
    }
};

TEST_F(MatrixShards, AnySplitMergesIntoTheOneMachineFilesByteForByte)
{
    const std::string data = scratch.file("survey.csv");
    testsupport::writeBytes(data, smallSurvey());
    const std::string whole = scratch.file("whole");
    auto r = run({"matrix", data, "--out", whole, "--jobs", "2", "--quiet"});
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json expected = nlohmann::json::parse(testsupport::readBytes(whole + ".json"));
    // Three pairs split one to four ways cover a single shard with everything, uneven shares, and
    // more shards than pairs.
    for (int n = 1; n <= 4; ++n) {
        const std::string prefix = scratch.file("split" + std::to_string(n));
        runShards(data, prefix, n, 0);
        r = run({"merge", prefix});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find(std::to_string(n) + (n == 1 ? " shard, 3 items, 3 pairs." : " shards, 3 items, 3 pairs.")),
                  std::string::npos) << r.err;
        EXPECT_NE(r.err.find(prefix + "-pairs.csv was saved."), std::string::npos) << r.err;
        EXPECT_EQ(testsupport::readBytes(prefix + "-pairs.csv"), testsupport::readBytes(whole + "-pairs.csv")) << n;
        EXPECT_EQ(testsupport::readBytes(prefix + "-matrix.csv"), testsupport::readBytes(whole + "-matrix.csv")) << n;
        // The JSON differs only where it records the run's time and the shards.
        nlohmann::json merged = nlohmann::json::parse(testsupport::readBytes(prefix + ".json"));
        EXPECT_EQ(merged["settings"]["shards"], n);
        // The time cannot match between runs, so it is checked to be positive here and then
        // replaced by the whole run's before the documents are compared.
        EXPECT_GT(merged["seconds"].get<double>(), 0.0);
        merged["settings"].erase("shards");
        merged["seconds"] = expected["seconds"];
        EXPECT_EQ(merged, expected) << n;
    }
    // With four shards of three pairs one holds none; it is written all the
    // same, and named files merge as the prefix does.
    r = run({"merge", shard(scratch.file("split4"), 3, 4), shard(scratch.file("split4"), 1, 4),
             shard(scratch.file("split4"), 0, 4), shard(scratch.file("split4"), 2, 4), "--out", scratch.file("named")});
    ASSERT_EQ(r.status, 0) << r.err;
    // The files were named in the order 3, 1, 0, 2, so equal bytes show that the order of the
    // arguments does not reach the output.
    EXPECT_EQ(testsupport::readBytes(scratch.file("named-pairs.csv")), testsupport::readBytes(whole + "-pairs.csv"));
}

TEST_F(MatrixShards, ASeedGoesToEveryShardAndShardsOfAnotherSeedAreRefused)
{
    const std::string data = scratch.file("survey.csv");
    testsupport::writeBytes(data, smallSurvey());
    const std::string whole = scratch.file("whole");
    auto r = run({"matrix", data, "--out", whole, "--jobs", "2", "--quiet", "--seed", "12345"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string prefix = scratch.file("seeded");
    // The seed has to be passed to the shards as it was to the whole run, or the settings compared
    // below would differ.
    runShards(data, prefix, 2, 0, {"--seed", "12345"});
    r = run({"merge", prefix});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(testsupport::readBytes(prefix + "-pairs.csv"), testsupport::readBytes(whole + "-pairs.csv"));
    nlohmann::json merged = nlohmann::json::parse(testsupport::readBytes(prefix + ".json"));
    nlohmann::json expected = nlohmann::json::parse(testsupport::readBytes(whole + ".json"));
    merged["settings"].erase("shards");
    merged["seconds"] = expected["seconds"];
    EXPECT_EQ(merged, expected);

    // Shard 1 drawn with another seed: its figures belong to another run.
    runShards(data, scratch.file("other"), 2, 0, {"--seed", "54321"});
    // Shards 0 and 1 of 2 from the same data make a complete split by number, so the seed is the
    // one thing left to refuse. The message names the later file and measures it against the
    // first.
    r = run({"merge", shard(prefix, 0, 2), shard(scratch.file("other"), 1, 2), "--out", scratch.file("mixed")});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(shard(scratch.file("other"), 1, 2) + " was made with other settings than " + shard(prefix, 0, 2)),
              std::string::npos) << r.err;
    EXPECT_FALSE(anyOutput(scratch.file("mixed")));
}

TEST_F(MatrixShards, ShardsThatDoNotMakeOneMatrixAreRefusedByNameAndNothingIsWritten)
{
    const std::string data = scratch.file("gaps.csv");
    testsupport::writeBytes(data, survey(0));
    const std::string other = scratch.file("other.csv");
    testsupport::writeBytes(other, survey(1));
    const std::string p = scratch.file("s");
    // Status 3 is expected because survey() leaves no pair to estimate; the shard files are
    // written nonetheless.
    runShards(data, p, 3, 3);
    // Same columns and same split as s, so a mix of the two can be told apart by the data's hash
    // and not by names or numbers.
    runShards(other, scratch.file("o"), 3, 3);
    runShards(data, scratch.file("t"), 2, 3);
    fs::create_directory(scratch.file("copy"));
    // The copy keeps its file name in another folder, so the two claims to shard 1 of 3 differ by
    // path alone and the message must give full paths.
    fs::copy_file(shard(p, 1, 3), shard(scratch.file("copy/s"), 1, 3));
    const std::string cut = shard(scratch.file("cut"), 2, 3);
    const std::string whole2 = testsupport::readBytes(shard(p, 2, 3));
    // Without its last 40 bytes the document is never closed, while the file name still says shard
    // 2 of 3.
    testsupport::writeBytes(cut, whole2.substr(0, whole2.size() - 40));

    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{shard(p, 0, 3), shard(p, 2, 3)},
         "Shard 1 of 3 is missing: " + shard(p, 1, 3) + ". Run it again with --shard K/3, then merge."},
        {{shard(p, 0, 3), shard(p, 1, 3), shard(scratch.file("copy/s"), 1, 3), shard(p, 2, 3)},
         shard(p, 1, 3) + " and " + shard(scratch.file("copy/s"), 1, 3) + " are both shard 1 of 3; keep one of them."},
        {{shard(p, 0, 3), shard(scratch.file("o"), 1, 3), shard(p, 2, 3)},
         shard(scratch.file("o"), 1, 3) + " was made from other data (the data file's SHA-256 differs) than "
             + shard(p, 0, 3)},
        {{shard(p, 0, 3), shard(p, 1, 3), cut}, cut + " cannot be merged: it is not a whole JSON document"},
        {{shard(p, 0, 3), shard(scratch.file("t"), 1, 2)},
         shard(p, 0, 3) + " and " + shard(scratch.file("t"), 1, 2) + " belong to different splits"},
        {{shard(p, 0, 3), shard(p, 1, 3), shard(scratch.file("none"), 2, 3)},
         shard(scratch.file("none"), 2, 3) + ": the file cannot be opened"},
        {{scratch.file("nothing")}, "No shard files " + scratch.file("nothing") + ".shard-K-of-N.json were found"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"merge"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {"--out", scratch.file("merged")});
        // A lone argument is a prefix, and a prefix together with --out is a usage mistake with
        // exit 2. Cutting the list back to "merge" and the prefix lets the run get as far as
        // looking for the files.
        if (c.args.size() == 1)
            args.resize(2);
        const auto r = run(args);
        EXPECT_EQ(r.status, 1) << c.message << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(anyOutput(scratch.file("merged")));
        // A merge by prefix saves under that prefix, so the last case has to be checked here and
        // not under "merged".
        EXPECT_FALSE(anyOutput(scratch.file("nothing")));
    }
    // The prefix alone finds the shards of two splits: it cannot tell which.
    const std::string mixed = scratch.file("t");
    // The prefix t now matches shards 0 and 1 of 2 as well as shard 0 of 3.
    fs::copy_file(shard(p, 0, 3), shard(mixed, 0, 3));
    auto r = run({"merge", mixed});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("belong to different splits"), std::string::npos) << r.err;
    EXPECT_FALSE(anyOutput(mixed));

    // Whole, they merge; the pairs' rows say why none has an estimate.
    r = run({"merge", p});
    EXPECT_EQ(r.status, 3) << r.err;
    // 30 is the number of cases that answer both x and y, the three one-answer rows being left
    // out; 3 and 3 still count the top answers seen in those rows. The leading line end ties the
    // match to the start of a row.
    EXPECT_NE(testsupport::readBytes(p + "-pairs.csv").find("\nx,y,30,3,3,"), std::string::npos);
}

TEST_F(MatrixShards, CommandLineMistakesExit2)
{
    const std::string data = scratch.file("gaps.csv");
    testsupport::writeBytes(data, survey(0));
    // K must lie from 0 to N - 1, so 4/4 is one too high and 0/0 has no valid K. Signs, blanks and
    // trailing parts are refused rather than skipped, 1000001 is too large an N, and the last K
    // does not fit in 64 bits. The loop variable hides the fixture's shard() inside the loop.
    for (const std::string shard : {"", "1", "4/4", "0/0", "-1/4", "+1/4", " 1/4", "a/4", "1/b", "1/4/2", "1/",
                                    "0/1000001", "99999999999999999999/2"}) {
        const auto r = run({"matrix", data, "--out", scratch.file("x"), "--shard", shard});
        EXPECT_EQ(r.status, 2) << "--shard '" << shard << "': " << r.err;
        EXPECT_NE(r.err.find("--shard"), std::string::npos) << r.err;
    }
    const std::vector<std::vector<std::string>> merges = {
        {"merge"},
        {"merge", scratch.file("x"), "--out", scratch.file("y")},
        {"merge", scratch.file("x.shard-0-of-2.json"), scratch.file("x.json")},
        {"merge", scratch.file("x.shard-0-of-1.json"), "--out", scratch.file("")},
    };
    // No file named x was ever written, yet the status is 2 and not the 1 of a missing file: the
    // arguments are judged before the files are looked for.
    for (const auto& args : merges) {
        const auto r = run(args);
        EXPECT_EQ(r.status, 2) << args.back() << ": " << r.err;
        EXPECT_NE(r.err.find("polychoric-bayes merge PREFIX"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(scratch.file("x.shard-0-of-4.json")));
}

TEST_F(MatrixShards, AStoppedShardLeavesNoFile)
{
    const std::string data = scratch.file("long.csv");
    std::string csv = "a,b,c,d,e,f\n";
    // Answers run from 1 to 6 by the remainder: i = 10, k = 2 gives 30 / 7 + 10 % 4 = 4 + 2 = 6,
    // which wraps to 0 and becomes 1. Six items make 15 pairs to share between two shards.
    for (int i = 0; i < 600; ++i)
        for (int k = 0; k < 6; ++k)
            csv += std::to_string((i * (k + 1) / 7 + i % (k + 2)) % 6 + 1) + (k < 5 ? "," : "\n");
    testsupport::writeBytes(data, csv);
    const std::string out = scratch.file("long");
    const auto r = testsupport::runProgram({"matrix", data, "--out", out, "--shard", "0/2", "--jobs", "1", "--method", "mcmc"},
                                           scratch.file(""), [this](pid_t pid) {
                                               // Waiting for this text in the captured errors puts
                                               // the signal after the shard has started, so the run
                                               // goes without --quiet. The check is not fatal, so
                                               // the signal is sent even if the text never comes.
                                               EXPECT_TRUE(testsupport::untilErrorHolds(scratch.file(""), "Shard 0 of 2"));
                                               kill(pid, SIGINT);
                                           });
    // 130 is 128 plus 2, the number of SIGINT; a run that finished before the signal would not
    // return it.
    EXPECT_EQ(r.status, 130) << r.err;
    EXPECT_NE(r.err.find("Stopped by the user; no file was written."), std::string::npos) << r.err;
    // The folder is searched for part of the name, so an unfinished file with something added
    // after long.shard would be found too; long.csv does not match.
    for (const auto& entry : fs::directory_iterator(scratch.path()))
        EXPECT_EQ(entry.path().filename().string().find("long.shard"), std::string::npos) << entry.path();
}

}  // namespace
