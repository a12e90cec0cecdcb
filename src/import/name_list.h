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

// Why a typed list cannot be split into names: one phrase for the user.
struct NameListProblem {
    std::string reason;
};

std::variant<std::vector<std::string>, NameListProblem> splitNameList(std::string_view list);

// The name as it would be typed in such a list: quoted only where needed.
std::string listedName(const std::string& name);

}  // namespace import
