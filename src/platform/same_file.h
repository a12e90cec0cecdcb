// Whether two paths name one file, so that nothing the user owns is written
// over through another of its names.
#pragma once

#include <string>

namespace platform {

// True when `candidate` names the file `existing`: the same text, or the same
// existing file through another name, a symbolic link or a hard link. A
// candidate that does not exist yet is never the same file.
bool isSameFile(const std::string& existing, const std::string& candidate);

// The file that writing `path` finally writes: absolute, with every symbolic
// link followed, in its folders and at its end, also a link whose target does
// not exist yet (writing through it creates that target).
std::string writtenPath(const std::string& path);

// True when writing `a` and writing `b` would write one file: the same path
// once every link is followed, or the same existing file (a hard link).
bool writeOneFile(const std::string& a, const std::string& b);

}  // namespace platform
