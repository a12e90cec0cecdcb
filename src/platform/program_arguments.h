// The program's command-line arguments as UTF-8, the text the rest of the
// program takes (file names included).
#pragma once

#include <string>
#include <vector>

namespace platform {

// Every argument after the program's name. POSIX hands main() the bytes as
// they were typed, UTF-8 here, and they pass unchanged. Windows hands main()
// its arguments in the ANSI code page: Shift-JIS bytes on a Japanese system,
// and '?' for every character that code page lacks. There they are taken
// from the wide-character command line instead, so a file name in any
// script reaches the file functions whole.
std::vector<std::string> programArguments(int argc, char** argv);

}  // namespace platform
