/*
 * Words the faults of the input data file in three layers: inputProblemText says what is wrong,
 * describeInputProblem puts the path and line before it, and inputChangedLine puts its opening
 * before that. Wording holds one overload per kind of problem and hands faults of opening, reading
 * and encoding to fileProblemText. The user's symbols reach only the counts and the limit of
 * categories; line numbers and the count of cases go through plainInteger.
 */
#include "texts/input_text.h"

#include "texts/file_text.h"

namespace texts {

namespace {

namespace input = engine::input;
using engine::IntegerField;
using engine::Marker;

// Gives only the ordinal or "end"; the callers append kMarkerLine to complete the phrase.
const char* markerWord(Marker m)
{
    switch (m) {
    case Marker::first: return "first";
    case Marker::second: return "second";
    case Marker::third: return "third";
    case Marker::end: return "end";
    }
    // Reached only by a value outside the enumerators, as is the end of fieldWords.
    return "";
}

// The phrase opens the sentence in both number faults, so each must read on with "is not a whole
// number" or "is outside the range".
std::string fieldWords(IntegerField f)
{
    switch (f) {
    case IntegerField::firstCount: return "the first number of categories on the header line";
    case IntegerField::secondCount: return "the second number of categories on the header line";
    case IntegerField::firstCode: return "field 1 of this data line (the first code)";
    case IntegerField::secondCode: return "field 2 of this data line (the second code)";
    }
    return {};
}

// Variables count from 0: 0 is the first, any other value reads as the second.
const char* variableWord(int which) { return which == 0 ? "first" : "second"; }

// Begins with a blank because it follows markerWord directly: "the file ends before the third
// marker line (...)".
constexpr const char* kMarkerLine = " marker line (a line beginning with \"/\")";

// Holds the symbols by reference, so it must not outlive them. inputProblemText creates one for a
// single visit, which keeps to that.
struct Wording {
    const platform::RegionalSymbols& symbols;

    std::string operator()(const input::CannotOpen& p) const { return "the file cannot be opened: " + fileProblemText(p.why); }
    std::string operator()(const input::Unreadable& p) const { return fileProblemText(p.why); }
    std::string operator()(const input::RefusedEncoding& p) const
    {
        // Wraps the encoding in a temporary FileProblem, so that the refusal uses the very
        // sentence fileProblemText has for wide text without a byte-order mark.
        return fileProblemText({platform::file::UnmarkedWideText{p.encoding}});
    }
    std::string operator()(const input::EndsBeforeMarker& p) const
    {
        return std::string("the file ends before the ") + markerWord(p.marker) + kMarkerLine;
    }
    std::string operator()(const input::EndsBeforeHeader&) const
    {
        return "the file ends where the header line with the two numbers of categories should follow the first "
               "marker line";
    }
    std::string operator()(const input::HeaderIsMarker&) const
    {
        return "the header line must hold the two numbers of categories, but it begins with \"/\" like a marker line";
    }
    std::string operator()(const input::HeaderTooShort&) const
    {
        return "the header line must hold the two numbers of categories";
    }
    std::string operator()(const input::EndsBeforeNames&) const
    {
        return "the file ends where the names line should follow the second marker line";
    }
    std::string operator()(const input::NamesIsMarker&) const
    {
        return "the names line must not begin with \"/\" like a marker line";
    }
    std::string operator()(const input::EmptyDataLine&) const
    {
        return "this line inside the data block is empty; every case needs its line, and the block ends with a line "
               "beginning with \"/\"";
    }
    std::string operator()(const input::ShortDataLine&) const
    {
        return "this data line has fewer than three fields (a case label and two codes)";
    }
    std::string operator()(const input::NotWholeNumber& p) const
    {
        return fieldWords(p.field) + " is not a whole number: " + p.text;
    }
    std::string operator()(const input::OutOfIntegerRange& p) const
    {
        // Shows the field as text, since a number beyond this range has no value in the integer
        // type to print.
        return fieldWords(p.field) + " is outside the range -2147483648 to 2147483647: " + p.text;
    }
    std::string operator()(const input::TooManyCases&) const
    {
        return "the data block holds more than 2147483647 cases";
    }
    std::string operator()(const input::MarkerLostSinceFirstRead& p) const
    {
        // Starts like the sentence for a marker that was absent from the outset; the ending tells
        // that the marker was found on the first read, so the file itself has changed.
        return std::string("the file ends before the ") + markerWord(p.marker) + kMarkerLine
               + "; it has changed since it was first read";
    }
    std::string operator()(const input::FewerCasesSinceFirstRead& p) const
    {
        return "the data block ends after " + platform::plainInteger(p.cases)
               + " cases, fewer than when the file was first read; it has changed since";
    }
    std::string operator()(const input::TooFewCategories& p) const
    {
        // The declared count is printed whatever its value, so 0 reads "declares 0 categories for
        // the first variable".
        return "the header line declares " + platform::formatInteger(p.declared, symbols) + " categories for the "
               + variableWord(p.variable) + " variable; at least 1 is needed.";
    }
    std::string operator()(const input::TooManyCategories& p) const
    {
        return "the header line declares " + platform::formatInteger(p.declared, symbols) + " categories for the "
               + variableWord(p.variable) + " variable; at most " + platform::formatInteger(p.limit, symbols)
               + " can be analysed.";
    }
};

}  // namespace

std::string inputProblemText(const engine::InputProblem& p, const platform::RegionalSymbols& symbols)
{
    return std::visit(Wording{symbols}, p.kind);
}

std::string describeInputProblem(const std::string& path, const engine::InputProblem& p,
                                 const platform::RegionalSymbols& symbols)
{
    if (!p.line)
        return path + ": " + inputProblemText(p, symbols);
    return path + ", line " + platform::plainInteger(*p.line) + ": " + inputProblemText(p, symbols);
}

std::string inputChangedLine(const std::string& path, const engine::InputProblem& p,
                             const platform::RegionalSymbols& symbols)
{
    // The path and the line are kept behind the opening, so the reader learns where the second
    // read went wrong.
    return "The input data file changed while it was read: " + describeInputProblem(path, p, symbols);
}

}  // namespace texts
