// The one-pair run of a data file as a front end meets it: each answer of
// the front end (no report, refused outputs, a declined long run) and a stop
// before the estimation end the run where they should, with the report whole
// up to there, and nothing of the chains is started.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "engine/pair_run.h"
#include "support/scratch_dir.h"
#include "texts/run_text.h"

namespace {

// Answers as it is told; counts what it was asked.
class ScriptedFrontEnd : public engine::RunFrontEnd {
public:
    engine::ReportAnswer answer = engine::NoReport{};
    bool asks = false;
    bool starts = true;
    int chains = 0;  // chains whose progress was asked for

    engine::ReportAnswer chooseReport(const std::string&) override { return answer; }
    bool asksBeforeLongRuns() const override { return asks; }
    bool startsLongRun(const engine::DataSet&, double) override { return starts; }
    std::string problemLine(const engine::RunProblem& p) override
    {
        return texts::runProblemText(p, platform::RegionalSymbols{});
    }
    engine::Progress* progress() override { return &counting_; }

private:
    struct Counting : engine::Progress {
        explicit Counting(int& n) : n_(n) {}
        std::unique_ptr<MyMCMC::ChainProgress> chainProgress(engine::ChainId) override
        {
            ++n_;
            return nullptr;
        }
        int& n_;
    };
    Counting counting_{chains};
};

std::string lastLine(const std::string& bytes)
{
    const std::string body = bytes.substr(0, bytes.size() - 2);  // without the last CR LF
    return body.substr(body.rfind("\r\n") + 2);
}

TEST(PairRunOfAFile, EachAnswerEndsTheRunWhereItShould)
{
    using Ending = engine::RunOutcome::Ending;
    testsupport::ScratchDir dir;
    const std::string input = dir.file("in.txt");
    testsupport::writeBytes(input, "/\n2 2\n/\ncase a b\n/\n1 1 1\n2 1 2\n3 2 2\n4 2 1\n5 1 1\n/\n");
    const std::string report = dir.file("report.txt");
    const std::string declined = "The estimation was not started: the user stopped it before it began.";
    const std::string stopped = "The estimation was stopped by the user before it finished.";
    const struct {
        const char* what;
        engine::ReportAnswer answer;
        bool asks, starts, stop;
        Ending ending;
        std::string problem;   // the outcome's problem in words, empty for none
        std::string lastLine;  // the report's, when there is one
    } rows[] = {
        {"no report", engine::NoReport{}, false, true, false, Ending::quietly, "", ""},
        {"refused", engine::OutputsRefused{"refused here"}, false, true, false, Ending::refused, "refused here", ""},
        {"declined", engine::ReportChoice{report}, true, false, false, Ending::reportSaved, declined, declined},
        {"stopped", engine::ReportChoice{report}, false, true, true, Ending::stopped, "", stopped},
    };
    for (const auto& row : rows) {
        std::filesystem::remove(report);
        ScriptedFrontEnd frontEnd;
        frontEnd.answer = row.answer;
        frontEnd.asks = row.asks;
        frontEnd.starts = row.starts;
        engine::PairRun run(input, {}, frontEnd);
        if (row.stop)
            run.requestStop();
        run.runToEnd();
        EXPECT_EQ(run.outcome().ending, row.ending) << row.what;
        const std::optional<engine::RunProblem>& problem = run.outcome().problem;
        EXPECT_EQ(problem ? texts::runProblemText(*problem, platform::RegionalSymbols{}) : "", row.problem) << row.what;
        EXPECT_EQ(frontEnd.chains, 0) << row.what << ": no chain may start";
        const bool written = std::holds_alternative<engine::ReportChoice>(row.answer);
        ASSERT_EQ(std::filesystem::exists(report), written) << row.what;
        if (written) {
            const std::string bytes = testsupport::readBytes(report);
            EXPECT_EQ(bytes.rfind("Input Data File = " + input + "\r\n", 0), 0u) << row.what;
            EXPECT_NE(bytes.find("\r\nCy[0] = "), std::string::npos) << row.what << ": the data stage is whole";
            EXPECT_EQ(lastLine(bytes), row.lastLine) << row.what;
        }
    }
}

// /dev/full opens like any file and fails every write with ENOSPC, so the
// data stage's lines fail when they are flushed after it: the run ends there,
// before any chain, and says why the report is incomplete.
TEST(PairRunOfAFile, AReportThatCannotBeWrittenAfterTheDataStageEndsTheRunWithItsProblem)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this system";
    testsupport::ScratchDir dir;
    const std::string input = dir.file("in.txt");
    testsupport::writeBytes(input, "/\n2 2\n/\ncase a b\n/\n1 1 1\n2 1 2\n3 2 2\n4 2 1\n5 1 1\n/\n");
    ScriptedFrontEnd frontEnd;
    frontEnd.answer = engine::ReportChoice{"/dev/full"};
    engine::PairRun run(input, {}, frontEnd);
    run.runToEnd();
    EXPECT_EQ(run.outcome().ending, engine::RunOutcome::Ending::reportFailed);
    EXPECT_FALSE(run.outcome().problem);
    ASSERT_TRUE(run.outcome().reportProblem);
    const auto* failed = std::get_if<platform::file::ReportWriteFailed>(&run.outcome().reportProblem->kind);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->why.code, ENOSPC);
    EXPECT_EQ(frontEnd.chains, 0);
}

}  // namespace
