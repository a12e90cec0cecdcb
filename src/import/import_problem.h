// Why a data file cannot be used: one sentence for the user that names the
// file and, where there is one, the row, column and text at fault.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace import {

struct ImportProblem {
    std::string message;
};

template <class T>
using Imported = std::variant<T, ImportProblem>;

}  // namespace import
