// The text of a delimited data file as UTF-8. A byte-order mark selects its
// encoding; without one, bytes that are valid UTF-8 throughout are UTF-8
// (Shift-JIS text is almost never valid UTF-8), and anything else is read as
// Shift-JIS (code page 932), the encoding of the program's own input files.
#pragma once

#include <string>
#include <string_view>

#include "import/import_problem.h"

namespace import {

// Largest delimited file read whole: far beyond any questionnaire, small
// enough that a mistaken choice of a disk image cannot exhaust memory.
inline constexpr std::size_t kMaxTextFileBytes = 256u * 1024u * 1024u;

bool isValidUtf8(std::string_view bytes);

// The whole text, lines ended by LF, no byte-order mark.
Imported<std::string> readTextAsUtf8(const std::string& path);

}  // namespace import
