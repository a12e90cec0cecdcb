// Why the joint model refuses a data file's chosen items, one sentence per
// kind of joint::ItemRefusal: the file first, then what the model cannot
// take. The command line, the matrix view and the R and Python packages
// all say these.
#pragma once

#include <string>

#include "joint/item_refusal.h"

namespace texts {

std::string jointRefusalText(const std::string& file, const joint::ItemRefusal& why);

}  // namespace texts
