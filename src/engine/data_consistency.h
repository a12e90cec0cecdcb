// Whether a data set holds together: categories, cases, table and
// thresholds of matching sizes, codes in range. The chains index the codes
// and thresholds without checks, and the exact posterior reads them alike;
// data that the data stage should have refused must reach neither.
#pragma once

#include <string>

#include "engine/data_set.h"

namespace engine {

// Empty when consistent, else the reason, as the failure line names it.
std::string dataInconsistency(const DataSet& d);

}  // namespace engine
