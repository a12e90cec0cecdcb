// The sentences of one pair's run: why it ended early, from each kind's
// values, and the messages about the report that the windows and the
// command line show at its end.
#include "texts/run_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

namespace run = engine::run;

// Checks the final wording of a pair's run from outcome to message. The first test turns each
// RunProblem into text through runProblemText; the second calls the report's message functions
// directly with paths and reasons already in words. Expected texts are compared whole, line breaks
// included, since these separate the heading, the path and the reason.
TEST(RunText, EachWayOfEndingEarlyIsWordedFromItsValues)
{
    // Shared by three rows; the C library's words for EACCES form the last line of each.
    const platform::FileProblem denied{platform::file::SystemError{EACCES}};
    // Both fields reach the sentence: where gives "main stage" and cause gives "out of memory".
    engine::Failure noMemory;
    noMemory.where = engine::Failure::Where::mainStage;
    noMemory.cause = MyMCMC::ChainFault{MyMCMC::OutOfMemory{}};
    // The trailing flags choose the wording. InputFault with true puts "changed while it was read"
    // before the path and line; ReportNotCreated with true says "replaced", and without it
    // "created".
    const struct {
        engine::RunProblem problem;
        std::string text;
    } rows[] = {
        {run::InputFault{"/d/in.txt", {7, engine::input::ShortDataLine{}}, false},
         "/d/in.txt, line 7: this data line has fewer than three fields (a case label and two codes)"},
        {run::InputFault{"/d/in.txt", {9, engine::input::EmptyDataLine{}}, true},
         "The input data file changed while it was read: /d/in.txt, line 9: this line inside the data block is "
         "empty; every case needs its line, and the block ends with a line beginning with \"/\""},
        {run::InputNotOpened{"/d/in.txt", denied}, "The input data file cannot be opened:\n/d/in.txt\nPermission denied"},
        {engine::OutputsRefused{"the front end's own words"}, "the front end's own words"},
        {run::ReportNotCreated{"/d/r.txt", denied}, "The report file cannot be created:\n/d/r.txt\nPermission denied"},
        {run::ReportNotCreated{"/d/r.txt", denied, true},
         "The report file cannot be replaced:\n/d/r.txt\nPermission denied"},
        {run::CodesOutOfRange{}, "Input Data Error"},
        {engine::EstimationProblem{engine::refusal::NoCases{}}, "The estimation cannot run: the data block has no cases."},
        {run::NotStarted{}, "The estimation was not started: the user stopped it before it began."},
        {noMemory, "The estimation failed: main stage: out of memory"},
        {run::NoThread{"Resource temporarily unavailable"},
         "The estimation failed: the analysis could not start its thread (Resource temporarily unavailable)"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(texts::runProblemText(row.problem, platform::RegionalSymbols{}), row.text);
}

TEST(RunText, TheReportsOwnMessagesNameIt)
{
    EXPECT_EQ(texts::sameFileText("/d/in.txt"),
              "The report file cannot be the input data file:\n/d/in.txt\nChoose another name for the report.");
    // The outcome stands on a line of its own above the saved message. When it is empty, as in the
    // next check, its line break goes too.
    EXPECT_EQ(texts::reportSavedText("Input Data Error", "/d/r.txt"), "Input Data Error\n/d/r.txt was saved.");
    EXPECT_EQ(texts::reportSavedText("", "/d/r.txt"), "/d/r.txt was saved.");
    EXPECT_EQ(texts::reportFailedText("/d/r.txt", "No space left on device"),
              "The report file could not be written completely:\n/d/r.txt\nNo space left on device");
}

}  // namespace
