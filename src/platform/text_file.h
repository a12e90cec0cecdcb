// Text files as the system reads and writes them: Shift-JIS (code page 932)
// through glibc iconv, with a leading Unicode byte-order mark honoured on input.
// Inside the program all text is UTF-8.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace platform {

// Reads a text file line by line, never whole. Lines end with CR, LF or
// CR LF; the last line may lack its end; the line end is not part of the line.
// A leading UTF-8, UTF-16 (LE/BE) or UTF-32 (LE/BE) mark selects that encoding
// and is dropped; otherwise the bytes are code page 932.
class TextLineReader {
public:
    TextLineReader() = default;
    ~TextLineReader();
    TextLineReader(const TextLineReader&) = delete;
    TextLineReader& operator=(const TextLineReader&) = delete;

    // False with a reason in `error` (for the user) when the file cannot be opened.
    bool open(const std::string& path, std::string& error);
    // The next line as UTF-8, or nothing at the end of the file (or after a
    // read error, see error()).
    std::optional<std::string> readLine();
    // 1-based number of the line last returned by readLine (0 before the first).
    long long lineNumber() const;
    // Non-empty once reading failed (I/O error, or bytes the encoding cannot decode).
    const std::string& error() const;
    void close();
    bool isOpen() const;

private:
    struct Impl;
    Impl* impl_ = nullptr;
};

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
    // Flushes and closes; false with a reason when anything failed on the way.
    bool close(std::string& error);
    bool isOpen() const;
    bool failed() const;
    const std::string& path() const;

private:
    struct Impl;
    Impl* impl_ = nullptr;
};

}  // namespace platform
