// The command line from its arguments to its exit status.
#pragma once

#include <cstdio>
#include <stop_token>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/progress_display.h"

namespace cli {

// The exit statuses a script can rely on.
enum ExitStatus : int {
    kCompleted = 0,         // the analysis ran to its end; every output is written
    kRefused = 1,           // the input or an output was refused before the report existed
    kUsage = 2,             // a command-line mistake
    kDataError = 3,         // the data-error path of the windows: the report lists why
    kEstimationFailed = 4,  // the estimation failed: the report ends with why
    kInterrupted = 130,     // stopped by Ctrl-C: the report keeps what was written
};

// One analysis; messages and progress go to `err`, the closing summary of
// the estimate, its diagnostics and warnings to `out` (none when null). A
// stop requested on `stop` (from any thread) ends it as interrupted.
int analyse(const AnalyseRequest& request, std::stop_token stop, std::FILE* err, ProgressMode mode,
            std::FILE* out = nullptr);

// Parses `args` (without the program name) and runs the command: help,
// version and the closing summary (unless --quiet) on standard output,
// everything else on standard error.
int runCommandLine(const std::vector<std::string>& args);

// The program's entry with arguments: regional settings, Ctrl-C, then the command.
int commandLineMain(int argc, char** argv);

}  // namespace cli
