// The words of a text file's problem, or the empty text when there is none,
// so that an assertion on an open, create or close shows why it failed.
#pragma once

#include <optional>
#include <string>

#include "platform/file_problem.h"
#include "texts/file_text.h"

namespace testsupport {

inline std::string problemText(const std::optional<platform::FileProblem>& problem)
{
    return problem ? texts::fileProblemText(*problem) : std::string();
}

}  // namespace testsupport
