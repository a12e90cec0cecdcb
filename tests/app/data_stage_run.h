// The data stage as the main window runs it between its dialogs, without
// them: the first pass, the second pass opened, the report started, then the
// stage itself into `report`, which the caller created and still owns.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "app/data_stage.h"
#include "app/input_file.h"
#include "platform/text_file.h"

namespace testsupport {

// Report lines as the report file holds them.
inline std::string crlf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

// `betweenPasses` runs where the save dialog would be open (a test may change
// the file there).
inline app::DataStageOutcome runDataStageOn(const std::string& input, platform::ReportWriter& report,
                                            const std::function<void()>& betweenPasses = {})
{
    auto first = app::readFirstPass(input);
    if (!std::holds_alternative<app::InputHeader>(first)) {
        ADD_FAILURE() << "cannot read " << input << ": " << std::get<app::InputProblem>(first).text;
        return {};
    }
    const auto header = std::get<app::InputHeader>(first);
    EXPECT_FALSE(app::refuseDeclaredSizes(input, header).has_value()) << input;
    if (betweenPasses)
        betweenPasses();

    app::SecondPass fin;
    std::string error;
    EXPECT_TRUE(fin.open(input, header.encoding, error)) << error;
    app::writeReportStart(report, input);
    app::DataStageOutcome outcome = app::runDataStage(input, header, fin, report);
    fin.close();
    return outcome;
}

}  // namespace testsupport
