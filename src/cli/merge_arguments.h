// The command line that puts the shards of a split matrix together:
//
//   polychoric-bayes merge PREFIX [--quiet]
//   polychoric-bayes merge SHARD-FILE... [--out PREFIX] [--quiet]
//
// PREFIX alone takes every PREFIX.shard-K-of-N.json and writes PREFIX's
// three files; shard files named take those, and the prefix their names
// share unless --out gives another.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/usage_error.h"

namespace cli {

struct MergeRequest {
    std::optional<std::string> prefix;  // the prefix alone was given
    std::vector<std::string> files;     // or these shard files
    std::string out;                    // the prefix of the files written
    bool quiet = false;
};

// `args` after the word "merge", or the mistake in them.
std::variant<MergeRequest, UsageError> parseMergeArguments(const std::vector<std::string>& args);

std::string mergeUsageLine();

// "survey" of "survey.shard-2-of-4.json" (any folder before it kept), with
// K and N; nothing for another name.
struct ShardName {
    std::string prefix;
    std::size_t index = 0;
    std::size_t count = 0;
};
std::optional<ShardName> parseShardName(const std::string& path);
std::string shardFileName(const std::string& prefix, std::size_t index, std::size_t count);

}  // namespace cli
