// A mistake the command line's parser found, in this program's words: the
// arguments it did not expect in the order they were typed, and an option
// given twice or without its value said plainly, instead of the parser
// library's phrases ("At Most 1 required but received 2").
#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace cli {

// `app` is the parser that threw `e`.
std::string parserMessage(const CLI::ParseError& e, const CLI::App& app);

}  // namespace cli
