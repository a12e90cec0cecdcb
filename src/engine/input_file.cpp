/*
 * Reads a text data file in two passes. readFirstPass finds the encoding, walks from marker to
 * marker for the header and the names, then checks and counts the data lines. SecondPass reads the
 * file again and hands out those lines one by one; its calls go open, skipMarkers, then
 * readDataLine once per counted case. Both passes use checkDataLine, so a line is judged alike in
 * each, and problems are returned as values, with a line number where one applies.
 */
#include "engine/input_file.h"

#include <charconv>
#include <limits>
#include <string_view>

#include "platform/number_text.h"

namespace engine {

namespace {

// Length of the separator at s[i], or 0 when there is none.
std::size_t separatorAt(std::string_view s, std::size_t i)
{
    switch (s[i]) {
    case ' ':
    case '\t':
    case ',':
    case '/':
        return 1;
    case '\xE3':  // U+3000 ideographic space is E3 80 80 in UTF-8
        // substr stops at the end of the string, so a cut-off sequence compares unequal and counts
        // as field text.
        return s.substr(i, 3) == "\xE3\x80\x80" ? 3 : 0;
    default:
        return 0;
    }
}

// Fields are counted from 0 and a run of separators parts them just once: in "a,,b" field 1 is
// "b". No field is ever empty, so an empty result means the line has too few.
std::string_view fieldOf(std::string_view s, int pos)
{
    int counter = -1;
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t start = i;
        std::size_t sep = 0;
        while (i < s.size() && (sep = separatorAt(s, i)) == 0)
            ++i;
        if (i > start && ++counter == pos)
            return s.substr(start, i - start);
        // The scan moves on in each round: sep is at least 1 at a separator, and 0 only once i has
        // reached the end.
        i += sep;
    }
    return {};
}

// Only the first byte counts: a slash further along, or after a leading space, is an ordinary
// separator.
bool isMarker(const std::string& line) { return !line.empty() && line[0] == '/'; }

// The field as the user wrote it, cut short so that a message stays readable.
std::string quoted(std::string_view field)
{
    constexpr std::size_t kShown = 40;
    std::size_t cut = field.size();
    if (cut > kShown) {
        cut = kShown;
        // Continuation bytes have the form 10xxxxxx. If a three-byte character fills bytes 39 to
        // 41, byte 40 is one, so the cut moves back to 39 and drops the whole character.
        while (cut > 0 && (static_cast<unsigned char>(field[cut]) & 0xC0) == 0x80)
            --cut;  // not inside a UTF-8 character
    }
    std::string text;
    text.reserve(cut + 5);
    text.push_back('"');
    text.append(field.substr(0, cut));
    if (cut < field.size())
        text.append("...");
    text.push_back('"');
    return text;
}

// Tests the form alone, an optional sign and then digits, whatever the size; integerField relies
// on this to tell a number too large from text that is no number.
bool hasIntegerForm(std::string_view field)
{
    if (!field.empty() && (field[0] == '+' || field[0] == '-'))
        field.remove_prefix(1);
    if (field.empty())
        return false;
    for (char c : field)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Field `pos` as an integer, or the problem it makes.
std::optional<std::int32_t> integerField(const std::string& line, int pos, IntegerField which,
                                         long long lineNumber, std::optional<InputProblem>& problem)
{
    std::string field(fieldOf(line, pos));
    if (auto value = parseIntegerField(field))
        return value;
    // Parsing has already failed, so a field of the right form must be out of range: 3000000000 is
    // reported that way, 2.5 as not a whole number.
    if (hasIntegerForm(field))
        problem = InputProblem{lineNumber, input::OutOfIntegerRange{which, quoted(field)}};
    else
        problem = InputProblem{lineNumber, input::NotWholeNumber{which, quoted(field)}};
    return std::nullopt;
}

// A reader's line count as a problem's place: before its first line (0) the
// problem concerns the file as a whole.
std::optional<long long> placeOf(long long lineNumber)
{
    return lineNumber > 0 ? std::optional<long long>(lineNumber) : std::nullopt;
}

// End of the file (or a read failure) where `missing` was expected.
InputProblem endOfFile(const InputReader& fin, InputProblem::Kind missing)
{
    // A failed read also yields no line, so it is asked about first; otherwise it would be
    // reported as a file that ends too early.
    if (const std::optional<platform::FileProblem>& problem = fin.readProblem())
        return {problem->line, input::Unreadable{*problem}};
    return {placeOf(fin.lineNumber()), std::move(missing)};
}

// The checks both passes make on one line of the data block: nullopt for the
// end marker line, a DataLine, or a problem.
std::variant<std::monostate, DataLine, InputProblem> checkDataLine(InputReader& fin)
{
    std::optional<std::string> line = fin.readLine();
    if (!line)
        return endOfFile(fin, input::EndsBeforeMarker{Marker::end});
    long long at = fin.lineNumber();
    // The marker test precedes the field checks, which a bare "/" would fail as a line too short.
    if (isMarker(*line))
        return std::monostate{};
    if (line->empty())
        return InputProblem{at, input::EmptyDataLine{}};
    // The codes are fields 1 and 2, so three fields are needed, though field 0 is never
    // interpreted: "7 3 4" gives the codes 3 and 4.
    if (fieldOf(*line, 2).empty())
        return InputProblem{at, input::ShortDataLine{}};
    std::optional<InputProblem> problem;
    auto x = integerField(*line, 1, IntegerField::firstCode, at, problem);
    if (!x)
        return *problem;
    auto y = integerField(*line, 2, IntegerField::secondCode, at, problem);
    if (!y)
        return *problem;
    return DataLine{std::move(*line), *x, *y};
}

}  // namespace

std::string SeekStr(const std::string& str, int pos) { return std::string(fieldOf(str, pos)); }

std::optional<std::int32_t> parseIntegerField(const std::string& field)
{
    // Guarantees that field[0] exists below, and refuses "+-5", which would pass as -5 once the
    // plus sign is skipped.
    if (!hasIntegerForm(field))
        return std::nullopt;
    // from_chars takes a minus sign but not a plus sign.
    const char* first = field.data() + (field[0] == '+' ? 1 : 0);
    const char* last = field.data() + field.size();
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    // Overflow shows up in ec: 2147483647 is accepted, 2147483648 is not.
    if (ec != std::errc() || end != last)
        return std::nullopt;
    return value;
}

// ---- InputReader --------------------------------------------------------------

std::optional<platform::FileProblem> InputReader::open(const std::string& path,
                                                          platform::TextEncoding encoding)
{
    return lines_.open(path, encoding);
}

void InputReader::close() { lines_.close(); }

// Consumes the marker line itself, so the next readLine gives the line after it. False means the
// end of the file or a failed read; endOfFile tells the two apart.
bool InputReader::SeekSlash()
{
    while (std::optional<std::string> line = lines_.readLine())
        if (isMarker(*line))
            return true;
    return false;
}

std::optional<std::string> InputReader::readLine() { return lines_.readLine(); }

long long InputReader::lineNumber() const { return lines_.lineNumber(); }

const std::optional<platform::FileProblem>& InputReader::readProblem() const { return lines_.problem(); }

// ---- first pass -----------------------------------------------------------------

std::variant<InputHeader, InputProblem> readFirstPass(const std::string& path)
{
    const std::variant<platform::TextEncoding, platform::FileProblem> detected = platform::detectFileEncoding(path);
    if (const auto* problem = std::get_if<platform::FileProblem>(&detected))
        return InputProblem{std::nullopt, input::CannotOpen{*problem}};
    const platform::TextEncoding encoding = std::get<platform::TextEncoding>(detected);
    if (platform::isRefused(encoding))
        return InputProblem{std::nullopt, input::RefusedEncoding{encoding}};
    InputReader fin;
    if (const std::optional<platform::FileProblem> problem = fin.open(path, encoding))
        return InputProblem{std::nullopt, input::CannotOpen{*problem}};

    if (!fin.SeekSlash())
        return endOfFile(fin, input::EndsBeforeMarker{Marker::first});

    InputHeader header;
    header.encoding = encoding;
    std::optional<std::string> line = fin.readLine();
    if (!line)
        return endOfFile(fin, input::EndsBeforeHeader{});
    long long at = fin.lineNumber();
    if (isMarker(*line))
        return InputProblem{at, input::HeaderIsMarker{}};
    // Field 1 exists only if field 0 does, so this one test covers both counts.
    if (fieldOf(*line, 1).empty())
        return InputProblem{at, input::HeaderTooShort{}};
    std::optional<InputProblem> problem;
    auto Kx = integerField(*line, 0, IntegerField::firstCount, at, problem);
    if (!Kx)
        return *problem;
    auto Ky = integerField(*line, 1, IntegerField::secondCount, at, problem);
    if (!Ky)
        return *problem;
    header.Kx = *Kx;
    header.Ky = *Ky;

    if (!fin.SeekSlash())
        return endOfFile(fin, input::EndsBeforeMarker{Marker::second});
    line = fin.readLine();
    if (!line)
        return endOfFile(fin, input::EndsBeforeNames{});
    if (isMarker(*line))
        return InputProblem{fin.lineNumber(), input::NamesIsMarker{}};
    // The names stand at the same positions as the codes in a data line. A missing name is no
    // problem here and stays an empty string.
    header.firstName = SeekStr(*line, 1);
    header.secondName = SeekStr(*line, 2);

    if (!fin.SeekSlash())
        return endOfFile(fin, input::EndsBeforeMarker{Marker::third});

    for (;;) {
        auto checked = checkDataLine(fin);
        if (auto* p = std::get_if<InputProblem>(&checked))
            return *p;
        if (std::holds_alternative<std::monostate>(checked))
            break;
        // Tested before the increment, since signed overflow would be undefined behaviour.
        if (header.N == std::numeric_limits<std::int32_t>::max())
            return InputProblem{fin.lineNumber(), input::TooManyCases{}};
        ++header.N;
    }
    fin.close();
    return header;
}

// ---- second pass ----------------------------------------------------------------

std::optional<platform::FileProblem> SecondPass::open(const std::string& path, platform::TextEncoding encoding)
{
    // The count restarts with the file, so one object can serve several readings.
    linesRead_ = 0;
    return fin_.open(path, encoding);
}

std::optional<InputProblem> SecondPass::skipMarkers()
{
    // The first pass found all three; a file that lost one has changed since.
    for (const Marker which : {Marker::first, Marker::second, Marker::third})
        if (!fin_.SeekSlash())
            return endOfFile(fin_, input::MarkerLostSinceFirstRead{which});
    return std::nullopt;
}

std::variant<DataLine, InputProblem> SecondPass::readDataLine()
{
    auto checked = checkDataLine(fin_);
    if (auto* p = std::get_if<InputProblem>(&checked))
        return *p;
    // The end marker is a normal finish in the first pass but a problem here: callers ask only for
    // as many lines as were counted, so meeting it means that cases have gone. linesRead_ says how
    // many were still found.
    if (std::holds_alternative<std::monostate>(checked))
        return InputProblem{fin_.lineNumber(), input::FewerCasesSinceFirstRead{linesRead_}};
    ++linesRead_;
    return std::get<DataLine>(std::move(checked));
}

void SecondPass::close()
{
    fin_.close();
    linesRead_ = 0;
}

}  // namespace engine
