// The text of a delimited data file as UTF-8. A byte-order mark decides its
// encoding; without one the user's choice does, or the program's shared rule
// for data tables guesses (platform/text_encoding.h): UTF-8 when the bytes
// are valid UTF-8 with multi-byte text, else Shift-JIS (code page 932) or
// Windows-1252 (code page 1252). UTF-16 or UTF-32 without a mark is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "import/import_problem.h"

namespace import {

// Largest delimited file read whole: far beyond any questionnaire, small
// enough that a mistaken choice of a disk image cannot exhaust memory.
inline constexpr std::uintmax_t kMaxTextFileBytes = 256u * 1024u * 1024u;
// Longest field of such a file: a free-text answer or a comment may be long.
inline constexpr std::size_t kMaxFieldBytes = 64u * 1024u * 1024u;

// How a file without a byte-order mark is decoded.
enum class TextChoice { guess, utf8, shiftJis, windows1252 };

// The choice a user names: "utf-8", "shift-jis" or "windows-1252" (any case;
// also "utf8", "sjis", "cp932", "cp1252"); nothing for another name.
std::optional<TextChoice> textChoiceNamed(std::string_view name);

// The whole text, lines ended by LF, no byte-order mark.
Imported<std::string> readTextAsUtf8(const std::string& path, TextChoice choice = TextChoice::guess);

}  // namespace import
