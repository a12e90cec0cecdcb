// The text of a delimited data file as UTF-8, in the encoding that the
// program's shared rule decides (platform/text_encoding.h): a byte-order
// mark, else UTF-8 when the bytes are valid UTF-8 with multi-byte text, else
// Shift-JIS (code page 932); UTF-16 or UTF-32 without a mark is refused.
#pragma once

#include <string>

#include "import/import_problem.h"

namespace import {

// Largest delimited file read whole: far beyond any questionnaire, small
// enough that a mistaken choice of a disk image cannot exhaust memory.
inline constexpr std::uintmax_t kMaxTextFileBytes = 256u * 1024u * 1024u;

// The whole text, lines ended by LF, no byte-order mark.
Imported<std::string> readTextAsUtf8(const std::string& path);

}  // namespace import
