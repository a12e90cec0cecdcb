// The sentences of one pair's run (engine/pair_run.h) for its front ends:
// why it ended early (engine::RunProblem), the report's last line and the
// windows' and the command line's message alike, and the messages about the
// report itself.
#pragma once

#include <string>

#include "engine/run_problem.h"
#include "platform/number_text.h"

namespace texts {

// The sentence for each kind: texts::describeInputProblem (or
// texts::inputChangedLine when the file changed), texts::refusalLine,
// texts::failureLine, the outputs' refusal as the front end worded it, and
// the functions below.
std::string runProblemText(const engine::RunProblem& problem, const platform::RegionalSymbols& symbols);

// "The input data file cannot be opened:\n<file>\n<reason>"
std::string inputNotOpenedText(const std::string& inputPath, const std::string& reason);
// "The report file cannot be the input data file:\n<report>\nChoose another name for the report."
std::string sameFileText(const std::string& reportPath);
// "The report file cannot be created:\n<report>\n<reason>"
std::string reportNotCreatedText(const std::string& reportPath, const std::string& reason);
// "The report file cannot be replaced:\n<report>\n<reason>": a file of that
// name is there (read-only, or in a folder that refuses a new file).
std::string reportNotReplacedText(const std::string& reportPath, const std::string& reason);
// "Input Data Error": codes outside their categories, listed in the report.
std::string codesOutOfRangeText();
// The report's last line when the user declined the long estimation.
std::string notStartedLine();
// The report's last line when the estimation could not be given a thread.
std::string noThreadLine(const std::string& systemReason);

// "<lead>\n<report> was saved.", without the lead's line when it is empty.
std::string reportSavedText(const std::string& lead, const std::string& reportPath);
// "The report file could not be written completely:\n<report>\n<reason>"
std::string reportFailedText(const std::string& reportPath, const std::string& reason);

}  // namespace texts
