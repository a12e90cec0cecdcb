// The command line's own sentences for the user; the refusals it shares with
// the windows come from the data stage (engine/data_stage.h).
#pragma once

#include <string>
#include <vector>

#include "cli/output_problem.h"
#include "engine/posterior_density.h"
#include "platform/file_problem.h"

namespace cli {

// What one output is, in the user's words: "report", "picture", "draws", "summary".
std::string sameAsInputMessage(const std::string& what, const std::string& path);
// `otherPath`, the other output's name, is named too when it is not `path`.
std::string sameAsOtherOutputMessage(const std::string& what, const std::string& other, const std::string& path,
                                     const std::string& otherPath);
std::string cannotCreateOutputMessage(const std::string& what, const std::string& path,
                                      const platform::FileProblem& why);
// A file of that name is there, but it may not be replaced (read-only, or in
// a folder that refuses the new file written beside it).
std::string cannotReplaceOutputMessage(const std::string& what, const std::string& path,
                                       const platform::FileProblem& why);
// One of the four above, as `problem` says.
std::string outputProblemMessage(const OutputProblem& problem);
std::string outputFailedMessage(const std::string& what, const std::string& path,
                                const std::string& reason);
// "A file of that name was left as it was." after a failed write, on a line
// of its own; nothing for a pipe or a device, which is written in place.
std::string keptSentence(const std::string& path);
// After a stop: what the report keeps, and which of the other outputs
// still hold an earlier run's file.
std::string stoppedMessage(const std::string& reportPath, const std::vector<std::string>& earlierFiles);
// A drawing pass whose density is zero (or not finite) on the whole grid,
// with the range of bandwidths that would draw, in the command line's notation.
std::string undrawableBandwidthMessage(const engine::DensityPass& pass, bool allZero);
std::string noPictureMessage(const std::string& path);
// After analyse refused a CSV, TSV, SPSS or Stata file: that the matrix
// command reads such a table. Nothing for other files.
std::string matrixHint(const std::string& inputPath);

}  // namespace cli
