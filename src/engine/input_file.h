// The input data file as the analysis run reads it: marker lines that begin
// with "/", a header line (Kx Ky), a names line, one data line per case and
// an end marker line. Fields are cut at blanks, tabs, commas, ideographic
// spaces and slashes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "engine/input_problem.h"
#include "platform/text_line_reader.h"

namespace engine {

// What the first pass learns: the declared sizes, the names and the number of cases.
struct InputHeader {
    std::int32_t Kx = 0;
    std::int32_t Ky = 0;
    std::string firstName;
    std::string secondName;
    std::int32_t N = 0;
    // Decided from the whole file by the first pass; the second pass reads
    // the file in it again.
    platform::TextEncoding encoding = platform::TextEncoding::ShiftJis;
};

// Field `pos` (0-based) of `str`, or the empty text when it has no such field.
std::string SeekStr(const std::string& str, int pos);

// A field read as a number: a decimal integer in the signed 32-bit range,
// digits with an optional leading sign, nothing else.
std::optional<std::int32_t> parseIntegerField(const std::string& field);

// The reader `fin` with the design's reading operation.
class InputReader {
public:
    // Nothing when the file is open, or why it cannot be opened.
    std::optional<platform::FileProblem> open(const std::string& path, platform::TextEncoding encoding);
    void close();
    // Reads lines until it has consumed one that is not empty and begins with
    // "/". False when the file ends (or cannot be read) first.
    bool SeekSlash();
    std::optional<std::string> readLine();
    long long lineNumber() const;
    // Set once reading failed: the line that could not be read, and why.
    const std::optional<platform::FileProblem>& readProblem() const;

private:
    platform::TextLineReader lines_;
};

// First pass: sizes, names and the count of data lines, with every structural
// check made on the way (missing markers, fields that are not integers, short
// or empty data lines, the end of the file before the end marker, unreadable
// bytes). The file is read line by line and closed again. A file that ends
// too early is reported at its last line (line 0 when it has none).
std::variant<InputHeader, InputProblem> readFirstPass(const std::string& path);

// One case of the second pass.
struct DataLine {
    std::string text;  // the line exactly as read
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Second pass: opened before the save dialog, then the markers are skipped
// and exactly N data lines are read. It checks again what the first pass
// checked, since the file may have changed in between.
class SecondPass {
public:
    // `encoding` is the first pass's decision (InputHeader::encoding).
    // Nothing when the file is open, or why it cannot be opened.
    std::optional<platform::FileProblem> open(const std::string& path, platform::TextEncoding encoding);
    std::optional<InputProblem> skipMarkers();
    // The next data line; a problem when it is malformed, or when the data
    // block or the file ends here (the file then has fewer cases than the
    // first pass counted).
    std::variant<DataLine, InputProblem> readDataLine();
    void close();

private:
    InputReader fin_;
    std::int32_t linesRead_ = 0;
};

}  // namespace engine
