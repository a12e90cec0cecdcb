/*
 * Words why a column is skipped or a list of names cannot be read, and turns the sentence of a
 * skipped column back into its reason. Both directions share SkipWording and the opening
 * constants: skippedColumnReason writes a sentence, and skipReasonOfSentence writes out each
 * candidate reason again and compares. A change of wording thus serves both, but a sentence
 * written with the former wording is no longer recognised.
 */
#include "texts/item_choice_text.h"

#include <charconv>
#include <variant>
#include <vector>

#include "import/decimal_text.h"
#include "import/item_coding.h"

namespace texts {

namespace {

namespace skip = import::skip;
namespace name_list = import::name_list;
using import::decimalText;

// The openings of the sentences that hold a number, which reading a
// sentence back starts from.
constexpr std::string_view kSingleValueOpening = "has a single observed value (";
// Also begins the sentences for no answers and for a single value. Those give no count, because
// "no" and "a" are not numbers.
constexpr std::string_view kManyValuesOpening = "has ";

// choosable changes only the ending of the sentence for many values.
struct SkipWording {
    bool choosable = false;
    std::string operator()(const skip::HoldsText&) const { return "holds text, not category codes."; }
    std::string operator()(const skip::NotWholeNumbers&) const { return "holds numbers that are not whole numbers."; }
    std::string operator()(const skip::NoAnswers&) const { return "has no answers."; }
    std::string operator()(const skip::SingleValue& p) const
    {
        // The value has to be written in a form that std::from_chars reads, since
        // skipReasonOfSentence takes it from the sentence again.
        return std::string(kSingleValueOpening) + import::roundTripText(p.value)
               + "); a correlation needs two categories.";
    }
    std::string operator()(const skip::DatesOrTimes&) const { return "holds dates or times."; }
    std::string operator()(const skip::ManyValues& p) const
    {
        return std::string(kManyValuesOpening) + decimalText(static_cast<std::int64_t>(p.distinct))
               + " distinct values, more than an answer scale's " + decimalText(import::kMaxDefaultCategories)
               + " (an identifier or an age?)"
               + (choosable ? "; name it to analyse it anyway."
                            : "; at most " + decimalText(import::kMaxItemCategories) + " can be analysed.");
    }
};

// The number that follows `opening` at the start of `sentence`, up to the
// first character that is not part of it.
template <class Number>
std::optional<Number> numberAfter(std::string_view sentence, std::string_view opening)
{
    // substr shortens its range at the end of the text, so a sentence shorter than the opening
    // simply fails the comparison.
    if (sentence.substr(0, opening.size()) != opening)
        return std::nullopt;
    Number n{};
    const char* first = sentence.data() + opening.size();
    // Text after the number is allowed: "has 57 distinct values" gives 57. A missing number or one
    // too large for the type sets ec and yields nothing.
    if (std::from_chars(first, sentence.data() + sentence.size(), n).ec != std::errc())
        return std::nullopt;
    return n;
}

struct NameListWording {
    std::string operator()(const name_list::UnclosedQuote& p) const
    {
        return "the quote before " + p.name + " is not closed";
    }
    std::string operator()(const name_list::TextAfterClosingQuote& p) const
    {
        return "text follows the closing quote of \"" + p.name + "\"; put a comma between names";
    }
    std::string operator()(const name_list::QuoteInsideName& p) const
    {
        return "a quote inside " + p.name + "; quote the whole name, doubling its quotes, as in \"a \"\"b\"\"\"";
    }
};

}  // namespace

std::string skippedColumnReason(const import::SkippedColumn& s)
{
    return std::visit(SkipWording{s.choosable}, s.reason);
}

// choosable must be the flag the sentence was written with. A sentence ending in "name it to
// analyse it anyway." finds no match when the flag is false, and the result is empty.
std::optional<import::SkipReason> skipReasonOfSentence(const std::string& sentence, bool choosable)
{
    // The reasons without a number are always candidates; the two with one join only if a number
    // can be read after their opening.
    std::vector<import::SkipReason> candidates = {skip::HoldsText{}, skip::NotWholeNumbers{}, skip::NoAnswers{},
                                                  skip::DatesOrTimes{}};
    if (const auto value = numberAfter<double>(sentence, kSingleValueOpening))
        candidates.push_back(skip::SingleValue{*value});
    if (const auto distinct = numberAfter<std::size_t>(sentence, kManyValuesOpening))
        candidates.push_back(skip::ManyValues{*distinct});
    // A number read back is the one written only if its sentence is the same.
    for (const import::SkipReason& reason : candidates)
        if (std::visit(SkipWording{choosable}, reason) == sentence)
            return reason;
    return std::nullopt;
}

std::string nameListProblemText(const import::NameListProblem& p) { return std::visit(NameListWording{}, p); }

}  // namespace texts
