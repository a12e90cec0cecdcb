// Why the joint model cannot take a questionnaire's items, as values: the
// matrix finds it before a run (matrix::jointRefusal), and
// texts::jointRefusalText words it with the data file, the same for the
// command line, the matrix view and the R and Python packages.
#pragma once

#include <cstddef>
#include <string>
#include <variant>

namespace joint {

namespace refusal {
struct TooManyItems { std::size_t items = 0; };  // more than kMaxJointItems (joint_data.h)
struct SingleCategory { std::string item; };     // the item's name
}  // namespace refusal

using ItemRefusal = std::variant<refusal::TooManyItems, refusal::SingleCategory>;

}  // namespace joint
