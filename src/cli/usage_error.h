// A command-line mistake, as the parsers of both commands return it.
#pragma once

#include <string>

namespace cli {

// What is wrong, for a line after the usage.
struct UsageError {
    std::string message;
};

}  // namespace cli
