/*
 * Reduces a FileProblem to one errno code from its outermost kind only: the code inside a
 * ReadFailed is not unwrapped.
 */
#include "platform/file_problem.h"

#include <cerrno>

namespace platform {

file::SystemError systemErrorOf(const FileProblem& problem)
{
    if (const auto* system = std::get_if<file::SystemError>(&problem.kind))
        return *system;
    return file::SystemError{EIO};
}

}  // namespace platform
