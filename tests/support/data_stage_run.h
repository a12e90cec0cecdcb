// The data stage as the main window runs it between its dialogs, without
// them: the first pass, the second pass opened, the report started, then the
// stage itself into `report`, which the caller created and still owns, and,
// as the run has its front end do, the refusal's line that ends the report.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/data_stage.h"
#include "engine/input_file.h"
#include "platform/report_writer.h"
#include "support/problem_text.h"
#include "texts/input_text.h"
#include "texts/refusal_text.h"

namespace testsupport {

// Report lines as the report file holds them.
inline std::string crlf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

// The refusal's sentence, as the front ends word it.
inline std::string refusalLine(const engine::DataStageOutcome& outcome)
{
    return outcome.refusal ? texts::refusalLine(*outcome.refusal, platform::userSymbols()) : std::string();
}

// `betweenPasses` runs where the save dialog would be open (a test may change
// the file there).
inline engine::DataStageOutcome runDataStageOn(const std::string& input, platform::ReportWriter& report,
                                            const std::function<void()>& betweenPasses = {})
{
    auto first = engine::readFirstPass(input);
    if (!std::holds_alternative<engine::InputHeader>(first)) {
        ADD_FAILURE() << "cannot read " << input << ": " << texts::inputProblemText(std::get<engine::InputProblem>(first), platform::userSymbols());
        return {};
    }
    const auto header = std::get<engine::InputHeader>(first);
    EXPECT_FALSE(engine::refuseDeclaredSizes(header).has_value()) << input;
    if (betweenPasses)
        betweenPasses();

    engine::SecondPass fin;
    EXPECT_EQ(testsupport::problemText(fin.open(input, header.encoding)), "");
    engine::writeReportStart(report, input);
    engine::DataStageOutcome outcome = engine::runDataStage(header, fin, report);
    fin.close();
    if (outcome.refusal)
        report.writeLine(refusalLine(outcome));
    return outcome;
}

}  // namespace testsupport
