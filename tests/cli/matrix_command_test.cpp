// The matrix command as a script runs it: its files, its exit statuses and
// its refusals, which name the file, row and column and write nothing.
#include <gtest/gtest.h>

#include <signal.h>

#include <tbb/info.h>

#include <cstdio>
#include <filesystem>
#include <stop_token>
#include <thread>

#include "cli/matrix_command.h"
#include "cli/program.h"
#include "support/stream_text.h"

namespace {

namespace fs = std::filesystem;

// Three answer items over 60 cases, an identifier and a free-text column.
std::string questionnaireCsv(int cases = 60)
{
    std::string csv = "id,q1,q2,q3,comment\n";
    for (int i = 0; i < cases; ++i) {
        const int a = i % 4 + 1;
        const int b = (i / 3 + i % 4) % 4 + 1;
        const int c = (i % 7) % 3 + 1;
        csv += std::to_string(1000 + i) + "," + std::to_string(a) + "," + (i % 9 == 0 ? "" : std::to_string(b))
               + "," + (i % 11 == 5 ? "NA" : std::to_string(c)) + ",\"fine, thanks\"\n";
    }
    return csv;
}

struct MatrixCommand : ::testing::Test {
    testsupport::ScratchDir scratch;
    testsupport::ProgramRun run(const std::vector<std::string>& args)
    {
        std::vector<std::string> all{"matrix"};
        all.insert(all.end(), args.begin(), args.end());
        return testsupport::runProgram(all, scratch.file(""));
    }
    bool anyOutput(const std::string& prefix)
    {
        return fs::exists(prefix + "-pairs.csv") || fs::exists(prefix + "-matrix.csv") || fs::exists(prefix + ".json");
    }
};

TEST_F(MatrixCommand, EveryPairEstimatedWritesTheThreeFilesAndExits0)
{
    const std::string data = scratch.file("survey.csv");
    testsupport::writeBytes(data, questionnaireCsv());
    const std::string out = scratch.file("result");
    const auto r = run({data, "--out", out, "--jobs", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Column 1 (id) skipped: has 60 distinct values"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Column 5 (comment) skipped: holds text"), std::string::npos) << r.err;
    const std::string pairs = testsupport::readBytes(out + "-pairs.csv");
    EXPECT_EQ(std::count(pairs.begin(), pairs.end(), '\n'), 4);
    EXPECT_NE(pairs.find("\nq1,q2,"), std::string::npos);
    EXPECT_NE(pairs.find("\nq2,q3,"), std::string::npos);
    EXPECT_EQ(testsupport::readBytes(out + "-matrix.csv").substr(0, 10), ",q1,q2,q3\n");
    EXPECT_NE(testsupport::readBytes(out + ".json").find("\"positive_definite\""), std::string::npos);
    // By the exact posterior unless the chains are asked for: no R-hat or ESS.
    EXPECT_EQ(pairs.substr(0, pairs.find('\n')).substr(pairs.find(",message,")), ",message,method");
    for (std::size_t at = pairs.find('\n'); at + 1 < pairs.size(); at = pairs.find('\n', at + 1))
        EXPECT_EQ(pairs.substr(pairs.find('\n', at + 1) - 6, 6), ",exact") << pairs;
    EXPECT_NE(pairs.find(",,,,"), std::string::npos) << "rhat, ess_bulk and ess_tail empty";
}

TEST_F(MatrixCommand, APairThatCannotBeEstimatedExits3AndItsRowSaysWhy)
{
    // q3's top answer appears only where q1 is missing.
    std::string csv = "q1,q2,q3\n";
    for (int i = 0; i < 40; ++i)
        csv += std::to_string(i % 3 + 1) + "," + std::to_string((i / 2) % 3 + 1) + "," + std::to_string(i % 2 + 1) + "\n";
    csv += ",2,3\n";
    const std::string data = scratch.file("gap.csv");
    testsupport::writeBytes(data, csv);
    const std::string out = scratch.file("gap");
    const auto r = run({data, "--out", out, "--quiet"});
    ASSERT_EQ(r.status, 3) << r.err;
    const std::string pairs = testsupport::readBytes(out + "-pairs.csv");
    EXPECT_NE(pairs.find("not estimable,The estimation cannot run: category 3 of the second variable has no cases."),
              std::string::npos) << pairs;
    EXPECT_NE(testsupport::readBytes(out + "-matrix.csv").find("\nq1,1,"), std::string::npos);
}

TEST_F(MatrixCommand, RefusalsNameTheProblemAndWriteNothing)
{
    const std::string bad = scratch.file("typo.csv");
    std::string csv = questionnaireCsv(30);
    csv[csv.find("\n1007,") + 6] = 'x';  // the 8th case's q1
    testsupport::writeBytes(bad, csv);
    auto r = run({bad, "--out", scratch.file("typo")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(bad + ": row 8 (line 9), column 2 (q1): \"x\" is neither a whole number"), std::string::npos)
        << r.err;
    EXPECT_FALSE(anyOutput(scratch.file("typo")));

    // The JSON output would replace the data file itself.
    const std::string data = scratch.file("same.json");
    testsupport::writeBytes(data, questionnaireCsv(30));
    r = run({data, "--out", scratch.file("same")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot be the input data file"), std::string::npos) << r.err;
    EXPECT_EQ(testsupport::readBytes(data), questionnaireCsv(30));
    EXPECT_FALSE(fs::exists(scratch.file("same-pairs.csv")));

    r = run({scratch.file("missing.csv"), "--out", scratch.file("m")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("missing.csv: the file cannot be opened"), std::string::npos) << r.err;
}

TEST_F(MatrixCommand, AnItemNamedBeyondAnAnswerScaleGetsTheRunsTimeBeforeItStarts)
{
    // 25 cases: the identifier has 25 distinct values, five beyond an answer scale.
    const std::string data = scratch.file("survey.csv");
    testsupport::writeBytes(data, questionnaireCsv(25));
    const std::string forecast =
        "The chosen item id (25 categories) has more categories than an answer scale's 20: the run will take about ";
    // The chains' run: the exact method takes milliseconds even for a wide item.
    auto r = run({data, "--out", scratch.file("wide"), "--items", "id,q1,q3", "--jobs", "2", "--method", "mcmc"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::size_t at = r.err.find(forecast);
    ASSERT_NE(at, std::string::npos) << r.err;
    EXPECT_NE(r.err.find(" on 2 threads.\n", at), std::string::npos) << r.err;
    // Told before the run: ahead of the pairs' progress.
    EXPECT_LT(at, r.err.find("pairs: ")) << r.err;
    EXPECT_NE(testsupport::readBytes(scratch.file("wide-pairs.csv")).find("\nid,q1,25,25,4,"), std::string::npos);

    // Answer scales only, or --quiet: nothing to tell.
    r = run({data, "--out", scratch.file("narrow"), "--jobs", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("more categories than an answer scale"), std::string::npos) << r.err;
    r = run({data, "--out", scratch.file("quiet"), "--items", "id,q1", "--quiet"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

// More threads than the machine has: the run takes what the pool gives, and
// the time told before it is for those threads, with no warning of the
// pool's own on the user's screen.
TEST_F(MatrixCommand, JobsBeyondTheProcessorsRunOnTheProcessors)
{
    const std::string data = scratch.file("survey.csv");
    testsupport::writeBytes(data, questionnaireCsv(25));
    const auto r = run({data, "--out", scratch.file("many"), "--items", "id,q1", "--jobs", "4096", "--method", "mcmc"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string cores = std::to_string(tbb::info::default_concurrency());
    EXPECT_NE(r.err.find(" on " + cores + (cores == "1" ? " thread.\n" : " threads.\n")), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("4096"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("TBB"), std::string::npos) << r.err;
}

TEST_F(MatrixCommand, CommandLineMistakesExit2WithTheUsage)
{
    const std::string data = scratch.file("survey.csv");
    testsupport::writeBytes(data, questionnaireCsv(20));
    const std::vector<std::vector<std::string>> mistakes = {
        {data},
        {data, "--out", "x", "--jobs", "0"},
        {data, "--out", "x", "--jobs", "two"},
        {data, "--out", "x", "--items", "q1"},
        {data, "--out", "x", "--items", "q1,,q2"},
        {data, "--out", "x", "--colour"},
        {data, "--out", "x", "--method", "bayes"},
    };
    for (const auto& args : mistakes) {
        const auto r = run(args);
        EXPECT_EQ(r.status, 2) << args.back() << ": " << r.err;
        EXPECT_NE(r.err.find("polychoric-bayes matrix DATA --out PREFIX"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(scratch.file("x-pairs.csv")));

    // A prefix that ends in a folder would make hidden files named only by
    // their endings (".json") inside it.
    fs::create_directory(scratch.file("folder"));
    for (const std::string& prefix : {scratch.file("folder") + "/", scratch.file("folder") + "/.",
                                      scratch.file("folder") + "/.."}) {
        const auto r = run({data, "--out", prefix, "--quiet"});
        EXPECT_EQ(r.status, 2) << prefix << ": " << r.err;
        EXPECT_NE(r.err.find("--out " + prefix + ": "), std::string::npos) << r.err;
    }
    EXPECT_TRUE(fs::is_empty(scratch.file("folder")));
}

TEST_F(MatrixCommand, CtrlCStopsTheRunAndWritesNothing)
{
    const std::string data = scratch.file("long.csv");
    std::string csv = "a,b,c,d,e,f\n";
    for (int i = 0; i < 600; ++i) {
        for (int k = 0; k < 6; ++k)
            csv += std::to_string((i * (k + 1) / 7 + i % (k + 2)) % 6 + 1) + (k < 5 ? "," : "\n");
    }
    testsupport::writeBytes(data, csv);
    const std::string out = scratch.file("long");
    const auto r = testsupport::runProgram({"matrix", data, "--out", out, "--jobs", "1", "--method", "mcmc"}, scratch.file(""),
                                           [this](pid_t pid) {
                                               EXPECT_TRUE(testsupport::untilErrorHolds(scratch.file(""), " pairs, "));
                                               kill(pid, SIGINT);
                                           });
    EXPECT_EQ(r.status, 130) << r.err;
    EXPECT_NE(r.err.find("Stopped by the user; no file was written."), std::string::npos) << r.err;
    EXPECT_FALSE(anyOutput(out));
}

// On a terminal the pairs' line is redrawn in place; a stop ends that line
// first, so the sentence does not run on from "about 3 s left".
TEST_F(MatrixCommand, AStopOnATerminalSaysSoOnALineOfItsOwn)
{
    const std::string data = scratch.file("survey.csv");
    testsupport::writeBytes(data, questionnaireCsv(20));
    cli::MatrixRequest request;
    request.data = data;
    request.out = scratch.file("stopped");
    std::stop_source stop;
    stop.request_stop();
    int status = 0;
    const std::string text = testsupport::writtenBy([&](std::FILE* err) {
        status = cli::runMatrixCommand(request, stop.get_token(), err, cli::ProgressMode::terminalLine);
    });
    EXPECT_EQ(status, 130);
    EXPECT_NE(text.find("\r\x1b[K"), std::string::npos) << text;  // the line was drawn
    EXPECT_NE(text.find("\nStopped by the user; no file was written.\n"), std::string::npos) << text;
    EXPECT_FALSE(anyOutput(request.out));
}

// A pair of a wide item takes seconds: meanwhile the terminal's line goes on
// counting the time instead of standing at "0 of 3 pairs, 0.0 s".
TEST_F(MatrixCommand, OnATerminalTheTimeRunsOnWhileAPairIsUnderWay)
{
    std::string csv = "id,q1,q2\n";
    for (int i = 0; i < 100; ++i)
        csv += std::to_string(i) + "," + std::to_string(i % 4 + 1) + "," + std::to_string((i / 2) % 4 + 1) + "\n";
    const std::string data = scratch.file("wide.csv");
    testsupport::writeBytes(data, csv);
    cli::MatrixRequest request;
    request.data = data;
    request.out = scratch.file("wide");
    request.items = {"id", "q1", "q2"};
    request.jobs = 1;
    request.method = engine::Method::mcmc;
    std::stop_source stop;
    std::jthread stopper([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        stop.request_stop();
    });
    int status = 0;
    const std::string text = testsupport::writtenBy([&](std::FILE* err) {
        status = cli::runMatrixCommand(request, stop.get_token(), err, cli::ProgressMode::terminalLine);
    });
    EXPECT_EQ(status, 130);
    // The first pair (100 categories by 4) is not done within the first second.
    EXPECT_NE(text.find("\r\x1b[K0 of 3 pairs, 1."), std::string::npos) << text;
}

}  // namespace
