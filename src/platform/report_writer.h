// The report file as the system writes it: Shift-JIS (code page 932) through
// the system's converter (text_codec.h), whatever the program's UTF-8 text.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/file_access.h"
#include "platform/number_text.h"
#include "platform/file_problem.h"

namespace platform {

// The report writer: code page 932, no byte-order mark, every line ended by
// CR LF; an existing file is replaced, emptied at once (in place) or once
// the report is closed whole (through a copy, replacing_file.h). Characters that
// code page 932 cannot represent are written as '?'.
class ReportWriter {
public:
    ReportWriter();
    ~ReportWriter();
    ReportWriter(const ReportWriter&) = delete;
    ReportWriter& operator=(const ReportWriter&) = delete;

    // Nothing when the file is created, or why it cannot be.
    std::optional<FileProblem> create(const std::string& path, Replacement how = Replacement::inPlace);
    // Appends one line (UTF-8 in, CR LF added). After a write failure further
    // lines are dropped and failed() stays true.
    void writeLine(const std::string& line);
    // Hands the buffered lines to the system, so that what is written so far
    // survives if the program ends abnormally later. Nothing while every
    // line so far was written, or what failed (then, or earlier), as close()
    // tells it; not open: ReportNotOpen.
    std::optional<FileProblem> flush();
    // Flushes and closes; nothing when everything was written, or what failed
    // on the way (or that the report was not open). A report written through
    // a copy then replaces the earlier file, unless something failed.
    std::optional<FileProblem> close();
    bool isOpen() const;
    // Lines are buffered, so a failing disk shows here after the buffer was
    // written, at the latest after close(). Stays set after close().
    bool failed() const;
    // The path given to create(), still known after close().
    const std::string& path() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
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
