// Why one run of one pair (engine/pair_run.h) ended before its results, as
// values (platform/failure.h): the kind, what its message names and the
// place. The run ends its report with the front end's words for it
// (RunFrontEnd::problemLine) and hands it to the front end in its outcome;
// texts::runProblemText (texts/run_text.h) words each kind.
#pragma once

#include <string>
#include <variant>

#include "engine/analysis.h"
#include "engine/estimation_refusal.h"
#include "engine/input_problem.h"
#include "platform/file_problem.h"

namespace engine {

// The outputs cannot be used: the front end's answer to the report's choice,
// `message` being its own whole sentence.
struct OutputsRefused {
    std::string message;
};

namespace run {

// The input file's structure or its declared sizes; `changed` when the
// second pass found less than the first: the file changed in between.
struct InputFault {
    std::string path;
    InputProblem problem;
    bool changed = false;
};
// The second pass could not open the file that the first pass read.
struct InputNotOpened {
    std::string path;
    platform::FileProblem why;
};
struct ReportNotCreated {
    std::string path;
    platform::FileProblem why;
    bool replacing = false;  // a file of that name is there and could not be replaced
};
// Codes outside their categories, which the data stage lists in the report.
struct CodesOutOfRange {};
// The user declined the long estimation.
struct NotStarted {};
// The front end could not give the estimation a thread.
struct NoThread {
    std::string systemReason;
};

}  // namespace run

using RunProblem = std::variant<run::InputFault, run::InputNotOpened, OutputsRefused, run::ReportNotCreated,
                                run::CodesOutOfRange, EstimationProblem, run::NotStarted, Failure, run::NoThread>;

}  // namespace engine
