// The sentences about choosing a data file's items: why a column is no item
// by default, and why a typed list of names cannot be split.
#pragma once

#include <optional>
#include <string>

#include "import/name_list.h"
#include "import/skipped_column.h"

namespace texts {

// Why a column was skipped, said after its name: "holds text, not category
// codes.", "has 80 distinct values, more than an answer scale's 20 (an
// identifier or an age?); name it to analyse it anyway." The command line's
// notes, the matrix view, the matrix's JSON and the shard files hold it.
std::string skippedColumnReason(const import::SkippedColumn& s);

// The reason whose sentence, for a column that may or may not be chosen, is
// `sentence`: how a shard file's skipped column, which holds the sentence,
// is read back. None for a sentence the program does not write.
std::optional<import::SkipReason> skipReasonOfSentence(const std::string& sentence, bool choosable);

// "the quote before q1 is not closed": what is wrong with the list, without
// the list itself.
std::string nameListProblemText(const import::NameListProblem& p);

}  // namespace texts
