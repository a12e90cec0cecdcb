// The check of a matrix of posterior means in plain sentences, for the
// terminal, the matrix view and the "text" of the matrix's JSON: what was
// checked, the result, and the pairs that pull it below zero.
#pragma once

#include <string>
#include <vector>

#include "diagnostics/definiteness.h"
#include "platform/number_text.h"

namespace texts {

// `names` are the items' names by index. The eigenvalue is written with
// `symbols`: the plain ones in the files and on the terminal, the user's in
// the matrix view beside its other figures.
std::string definitenessText(const diagnostics::DefinitenessCheck& check, const std::vector<std::string>& names,
                             const platform::RegionalSymbols& symbols = {});

}  // namespace texts
