// The shards of one split put back together into the run one machine would
// have made, once they show that they belong together: every shard of the
// split exactly once, all made from the same data, items, settings and
// program, each holding the pairs the split gives it.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "matrix/matrix_run.h"
#include "matrix/shard_file.h"
#include "import/item_coding.h"

namespace matrix {

struct NamedShard {
    std::string file;  // where it was read, for the messages
    ShardFile shard;
};

// Why shards cannot be merged; the front end words it.
struct MergeProblem {
    enum class Kind {
        splitsDiffer,  // files: one of each split, count: the first's number of shards
        foreign,       // files: the first shard and one made otherwise; differs: what
        duplicate,     // files: two files of shard `shards[0]`
        missing,       // shards: the numbers absent, count: of how many
        pairTwice,     // files: two shards that both hold `pair`
        pairAbsent,    // no shard holds `pair`
        wrongPairs,    // files: the shard that holds other pairs than its share of the split
    };
    enum class Difference { program, data, items, settings };
    Kind kind = Kind::missing;
    std::vector<std::string> files;
    std::vector<std::size_t> shards;
    std::size_t count = 0;
    Difference differs = Difference::program;
    std::pair<std::size_t, std::size_t> pair;  // item indices
};

struct MergedRun {
    import::ItemSet items;
    MatrixRun run;          // every pair; its seconds the sum of the shards'
    std::string program;
    std::string dataFile;   // as the first shard's machine saw it
    int jobs = 0;           // the first shard's
    std::size_t shards = 0;
    std::map<std::string, std::string> settings;
};

// `shards` not empty.
std::variant<MergedRun, MergeProblem> mergeShards(std::vector<NamedShard> shards);

}  // namespace matrix
