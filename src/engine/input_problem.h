// A fault in the input data file's structure, as values: one small struct
// per kind, and the line where it shows. texts::inputProblemText
// (texts/input_text.h) words it for the windows and the command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "platform/file_problem.h"
#include "platform/text_encoding.h"

namespace engine {

// The marker lines in the order a file holds them.
enum class Marker { first, second, third, end };

// A field the file gives as an integer.
enum class IntegerField { firstCount, secondCount, firstCode, secondCode };

namespace input {

struct CannotOpen { platform::FileProblem why; };            // the system's reason
struct Unreadable { platform::FileProblem why; };            // the text reader stopped at a line
struct RefusedEncoding { platform::TextEncoding encoding; };  // text this reader will not guess at
struct EndsBeforeMarker { Marker marker = Marker::first; };
struct EndsBeforeHeader {};
struct HeaderIsMarker {};
struct HeaderTooShort {};
struct EndsBeforeNames {};
struct NamesIsMarker {};
struct EmptyDataLine {};
struct ShortDataLine {};
struct NotWholeNumber {
    IntegerField field = IntegerField::firstCode;
    std::string text;  // the field as written, cut to a readable length
};
struct OutOfIntegerRange {
    IntegerField field = IntegerField::firstCode;
    std::string text;
};
struct TooManyCases {};
// The second pass found less than the first: the file changed in between.
struct MarkerLostSinceFirstRead { Marker marker = Marker::first; };
struct FewerCasesSinceFirstRead { std::int32_t cases = 0; };
// Declared sizes the design cannot hold (the data stage's check).
struct TooFewCategories {
    int variable = 0;  // 0 first, 1 second
    std::int32_t declared = 0;
};
struct TooManyCategories {
    int variable = 0;
    std::int32_t declared = 0;
    std::int32_t limit = 0;
};

}  // namespace input

struct InputProblem {
    using Kind = std::variant<input::CannotOpen, input::Unreadable, input::RefusedEncoding, input::EndsBeforeMarker,
                              input::EndsBeforeHeader, input::HeaderIsMarker, input::HeaderTooShort,
                              input::EndsBeforeNames, input::NamesIsMarker, input::EmptyDataLine,
                              input::ShortDataLine, input::NotWholeNumber, input::OutOfIntegerRange,
                              input::TooManyCases, input::MarkerLostSinceFirstRead, input::FewerCasesSinceFirstRead,
                              input::TooFewCategories, input::TooManyCategories>;
    std::optional<long long> line;  // 1-based line where it shows; none when it concerns the file as a whole
    Kind kind;
};

}  // namespace engine
