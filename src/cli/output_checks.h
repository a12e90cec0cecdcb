// The files a command was asked to write, checked before any file is
// touched: none may be the input, no two may meet in one file (through a
// link, dangling or not), and each must be creatable where it finally goes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/output_problem.h"

namespace cli {

struct NamedOutput {
    std::string what;  // "report", "pairs", ... in the user's words
    std::string path;  // absolute
};

// Absolute as an open dialog gives it: "." and ".." removed, links kept.
std::string absolutePath(const std::string& path);

// The first refusal among the outputs, in the order they are given.
std::optional<OutputProblem> refuseOutputs(const std::string& input, const std::vector<NamedOutput>& outputs);

}  // namespace cli
