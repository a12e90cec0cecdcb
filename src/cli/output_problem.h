// Why the outputs a command was asked for cannot be written, found before
// any file is touched: which output, where, and what stands in its way. The
// command that checked forms the sentence (cli/messages.h), since the
// analysis's report has the windows' wording and the other outputs their own.
#pragma once

#include <optional>
#include <string>

#include "platform/file_problem.h"

namespace cli {

struct OutputProblem {
    enum class Kind {
        sameAsInput,        // the output's path is the input data file
        sameAsOtherOutput,  // two outputs share one path
        cannotCreate,       // the folder refuses the file
        cannotReplace,      // a file of that name is there and may not be replaced
    };
    Kind kind;
    std::string what;    // the output in the user's words: "report", "picture", "pairs", ...
    std::string path;    // absolute
    std::string other;   // sameAsOtherOutput: the output named first with this path
    std::optional<platform::FileProblem> why;  // cannotCreate, cannotReplace: what stands in the way
    std::string otherPath;  // sameAsOtherOutput: the other output's path, which may differ through a link
};

}  // namespace cli
