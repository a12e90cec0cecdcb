// Why a text file could not be opened, read or written, as the reader and
// the report writer return it (the expected-failure shape of failure.h).
#pragma once

#include <string>

namespace platform {

struct TextFileProblem {
    long long line = 0;  // 1-based line where reading stopped; 0 for the file as a whole
    std::string reason;  // a sentence for the user, without the file's name or the line
};

}  // namespace platform
