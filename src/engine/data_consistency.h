// Whether a data set holds together: categories, cases, table and
// thresholds of matching sizes, codes in range. The chains index the codes
// and thresholds without checks, and the exact posterior reads them alike;
// data that the data stage should have refused must reach neither.
#pragma once

#include <optional>

#include "engine/data_set.h"

namespace engine {

// What does not hold together; texts::dataFaultText words it.
enum class DataFault {
    tooFewCategories,       // a variable with fewer than two categories
    casesNotTable,          // the table's size, signs or sum do not match N
    casesNotCodes,          // the codes do not number N
    thresholdsNotCategories,
    codeOutOfRange,
    correlationNotANumber,  // the tuning could never end from it (the chains' check)
};

// Empty when consistent.
std::optional<DataFault> dataInconsistency(const DataSet& d);

}  // namespace engine
