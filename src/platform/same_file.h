// Whether two paths name one file, so that nothing the user owns is written
// over through another of its names.
#pragma once

#include <string>

namespace platform {

// True when `candidate` names the file `existing`: the same text, or the same
// existing file through another name, a symbolic link or a hard link. A
// candidate that does not exist yet is never the same file.
bool isSameFile(const std::string& existing, const std::string& candidate);

}  // namespace platform
