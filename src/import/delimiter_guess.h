// Which character separates the fields of a delimited text: the candidate
// that splits the first lines into the same number of fields, line after
// line, the most fields winning; quoted text is not counted.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace import {

// Excel's declaration of the delimiter, a first line "sep=;" (also quoted,
// as some programs write it): the character, or none when the line starts
// so but declares no single one, and the line's length with its end.
struct DelimiterLine {
    std::optional<char> delimiter;
    std::size_t length = 0;
};

// Nothing when the first line is no such declaration.
std::optional<DelimiterLine> delimiterLine(std::string_view text);

inline constexpr int kDelimiterGuessLines = 20;

// Tab, comma, semicolon or '|'; nothing when no candidate appears in the
// first line outside quotes.
std::optional<char> guessDelimiter(std::string_view text);

}  // namespace import
