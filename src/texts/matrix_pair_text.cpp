/*
 * Returns two fixed sentences that differ only in whether the pair had begun to run.
 */
#include "texts/matrix_pair_text.h"

namespace texts {

std::string pairStoppedWhileRunningText() { return "The analysis was stopped before this pair was finished."; }

std::string pairStoppedBeforeStartText() { return "The analysis was stopped before this pair was started."; }

}  // namespace texts
