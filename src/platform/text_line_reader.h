// Text files as the system reads them: Shift-JIS (code page 932) through the
// system's converter (text_codec.h), UTF-8 without a mark and the marked
// Unicode forms (text_encoding.h). Inside the program all text is UTF-8.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/text_encoding.h"
#include "platform/file_problem.h"

namespace platform {

// Reads a text file line by line, never whole. Lines end with CR, LF or
// CR LF; the last line may lack its end; the line end is not part of the line.
// The encoding is decided once, from the whole file, by the shared rule of
// text_encoding.h, or given by the caller (a second pass carries the first
// pass's decision); a byte-order mark is dropped.
//
// Bytes the encoding cannot decode, a line longer than kMaxLineBytes of UTF-8
// text and read errors all end the reading: readLine() returns nothing and
// problem() says what went wrong and on which line.
class TextLineReader {
public:
    // A line this long is no data line: refusing it keeps memory bounded when
    // a binary or line-end-free file is opened by mistake.
    static constexpr std::size_t kMaxLineBytes = 1024 * 1024;

    TextLineReader();
    // Lines of up to maxLineBytes: a data table's line holds cells that may
    // be long texts (comments).
    explicit TextLineReader(std::size_t maxLineBytes);
    ~TextLineReader();
    TextLineReader(const TextLineReader&) = delete;
    TextLineReader& operator=(const TextLineReader&) = delete;

    // Nothing when the file is open, or why it cannot be opened (no line). The
    // first form reads the whole file once to decide its encoding.
    std::optional<FileProblem> open(const std::string& path);
    std::optional<FileProblem> open(const std::string& path, TextEncoding encoding);
    // The encoding the open file is read in.
    TextEncoding encoding() const;
    // The next line as UTF-8, or nothing at the end of the file (or after a
    // read error, see problem()).
    std::optional<std::string> readLine();
    // 1-based number of the line last returned by readLine (0 before the first).
    long long lineNumber() const;
    // Set once reading failed (I/O error, bytes the encoding cannot decode, a
    // line too long): the 1-based line that could not be read, and why.
    const std::optional<FileProblem>& problem() const;
    void close();
    bool isOpen() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::size_t maxLineBytes_ = kMaxLineBytes;
};

// The encoding of the file at `path`, decided from all its bytes, or why it
// cannot be opened or read.
std::variant<TextEncoding, FileProblem> detectFileEncoding(const std::string& path,
                                                           LegacyGuess guess = LegacyGuess::shiftJis);

}  // namespace platform
