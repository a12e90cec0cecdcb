// Text files as the system reads and writes them: Shift-JIS (code page 932)
// through the system's converter (text_codec.h); on input also UTF-8 without a mark and the marked
// Unicode forms (text_encoding.h). Inside the program all text is UTF-8.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/number_text.h"
#include "platform/text_encoding.h"

namespace platform {

// Reads a text file line by line, never whole. Lines end with CR, LF or
// CR LF; the last line may lack its end; the line end is not part of the line.
// The encoding is decided once, from the whole file, by the shared rule of
// text_encoding.h, or given by the caller (a second pass carries the first
// pass's decision); a byte-order mark is dropped.
//
// Bytes the encoding cannot decode, a line longer than kMaxLineBytes of UTF-8
// text and read errors all end the reading: readLine() returns nothing and
// error() says what went wrong and on which line.
class TextLineReader {
public:
    // A line this long is no data line: refusing it keeps memory bounded when
    // a binary or line-end-free file is opened by mistake.
    static constexpr std::size_t kMaxLineBytes = 1024 * 1024;

    TextLineReader() = default;
    ~TextLineReader();
    TextLineReader(const TextLineReader&) = delete;
    TextLineReader& operator=(const TextLineReader&) = delete;

    // False with a reason in `error` (for the user) when the file cannot be
    // opened. The first form reads the whole file once to decide its encoding.
    bool open(const std::string& path, std::string& error);
    bool open(const std::string& path, TextEncoding encoding, std::string& error);
    // The encoding the open file is read in.
    TextEncoding encoding() const;
    // The next line as UTF-8, or nothing at the end of the file (or after a
    // read error, see error()).
    std::optional<std::string> readLine();
    // 1-based number of the line last returned by readLine (0 before the first).
    long long lineNumber() const;
    // Non-empty once reading failed (I/O error, or bytes the encoding cannot
    // decode): "line <n>: <reason>".
    const std::string& error() const;
    // The parts of error(): the 1-based line that could not be read, and the
    // reason as a sentence without the line number.
    long long errorLine() const;
    const std::string& errorReason() const;
    void close();
    bool isOpen() const;

private:
    struct Impl;
    Impl* impl_ = nullptr;
};

// Decides the encoding of the file at `path` from all its bytes. False with
// a reason in `error` when it cannot be opened or read.
bool detectFileEncoding(const std::string& path, TextEncoding& encoding, std::string& error);
// The user's reason why a file in `encoding` is not read (an unmarked UTF-16
// or UTF-32 file), or the empty text for an encoding that is read.
std::string refusedEncodingReason(TextEncoding encoding);

// The report writer: code page 932, no byte-order mark, every line ended by
// CR LF; an existing file is replaced. Characters that code page 932 cannot
// represent are written as '?'.
class ReportWriter {
public:
    ReportWriter() = default;
    ~ReportWriter();
    ReportWriter(const ReportWriter&) = delete;
    ReportWriter& operator=(const ReportWriter&) = delete;

    bool create(const std::string& path, std::string& error);
    // Appends one line (UTF-8 in, CR LF added). After a write failure further
    // lines are dropped and failed() stays true.
    void writeLine(const std::string& line);
    // Hands the buffered lines to the system, so that what is written so far
    // survives if the program ends abnormally later. False once anything failed.
    bool flush();
    // Flushes and closes; false with a reason when anything failed on the way.
    bool close(std::string& error);
    bool isOpen() const;
    // Lines are buffered, so a failing disk shows here after the buffer was
    // written, at the latest after close(). Stays set after close().
    bool failed() const;
    // The path given to create(), still known after close().
    const std::string& path() const;

private:
    struct Impl;
    Impl* impl_ = nullptr;
    std::string closedPath_;
    bool closedFailed_ = false;
};

// True when the UTF-8 text has a code page 932 form that the reader decodes
// back to the same text. Not so for U+2212 (minus sign), which code page 932
// writes as the full-width hyphen-minus U+FF0D, nor for the Arabic decimal
// separator or the direction marks, which it cannot write at all.
bool survivesReportEncoding(const std::string& utf8);

// The symbols the report writes numbers with: `regional` when its decimal
// separator and minus sign survive the report's encoding, otherwise the plain
// '.' and '-' (the same on every system), so that a report stays readable.
RegionalSymbols reportSymbols(const RegionalSymbols& regional);

}  // namespace platform
