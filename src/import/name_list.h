// A list of item names as a user types it after --items and as messages
// show it back: names separated by commas, a name that holds a comma, a
// quote or blanks at its ends written between double quotes with its quotes
// doubled, as in a CSV header ("Q1, taste",Q4). Blanks around a name outside
// quotes are not part of it, so "q1, q2" names q1 and q2.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace import {

// Why a typed list cannot be split into names, with the text at fault;
// texts::nameListProblemText words it.
namespace name_list {
struct UnclosedQuote {  // a quote opens a name and the list ends first
    std::string name;   // what follows the quote, its doubled quotes read as one
    bool operator==(const UnclosedQuote&) const = default;
};
struct TextAfterClosingQuote {  // "q1"x: no comma after the closing quote
    std::string name;           // the quoted name
    bool operator==(const TextAfterClosingQuote&) const = default;
};
struct QuoteInsideName {  // q"1: a quote in a name that does not start with one
    std::string name;     // the name as typed, without blanks at its ends
    bool operator==(const QuoteInsideName&) const = default;
};
}  // namespace name_list

using NameListProblem =
    std::variant<name_list::UnclosedQuote, name_list::TextAfterClosingQuote, name_list::QuoteInsideName>;

std::variant<std::vector<std::string>, NameListProblem> splitNameList(std::string_view list);

// The name as it would be typed in such a list: quoted only where needed.
std::string listedName(const std::string& name);

}  // namespace import
