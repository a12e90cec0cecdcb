// polychoric-bayes merge: the shards of a split matrix put together into the
// three files a run on one machine writes.
#pragma once

#include <cstdio>

#include "cli/merge_arguments.h"
#include "cli/progress_display.h"

namespace cli {

int runMergeCommand(const MergeRequest& request, std::FILE* err, ProgressMode mode);

}  // namespace cli
