// The sentences about choosing a data file's items: why a typed list of
// names cannot be split. The command line's --items says it after the list.
#pragma once

#include <string>

#include "import/name_list.h"

namespace texts {

// "the quote before q1 is not closed": what is wrong with the list, without
// the list itself.
std::string nameListProblemText(const import::NameListProblem& p);

}  // namespace texts
