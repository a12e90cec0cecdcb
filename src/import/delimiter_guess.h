// Which character separates the fields of a delimited text: the candidate
// that splits the first lines into the same number of fields, line after
// line, the most fields winning; quoted text is not counted.
#pragma once

#include <optional>
#include <string_view>

namespace import {

inline constexpr int kDelimiterGuessLines = 20;

// Tab, comma, semicolon or '|'; nothing when no candidate appears in the
// first line outside quotes.
std::optional<char> guessDelimiter(std::string_view text);

}  // namespace import
