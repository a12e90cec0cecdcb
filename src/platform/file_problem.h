// Why a file could not be opened, read or written, as the platform layer and
// the writers of whole files return it (the expected-failure shape of
// failure.h). The caller knows the path and names it in the message.
#pragma once

#include <string>

namespace platform {

struct FileProblem {
    long long line = 0;  // 1-based line where reading a text stopped; 0 for the file as a whole
    std::string reason;  // a sentence for the user, without the file's name or the line
};

}  // namespace platform
