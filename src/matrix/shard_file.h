// One shard of a matrix split over several machines, as its file keeps it:
// the shard's pairs with every figure the merged files need, and what the
// shards of one split must share (the data file's fingerprint, the items,
// the settings and the program). Doubles are kept as the shortest text
// that reads back as the same double; the file ends with the SHA-256 of
// its content, so that a damaged file is told from a whole one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "matrix/matrix_run.h"
#include "import/item_coding.h"

namespace matrix {

struct ShardFile {
    std::size_t index = 0;  // K of K/N, from 0
    std::size_t count = 1;  // N
    std::string program;    // name and version
    std::string dataFile;   // absolute, as this shard's machine saw it
    std::string dataSha256;
    // What decides the figures, as text: the method, the model, the seed,
    // the chains' lengths. Shards of one split hold the same.
    std::map<std::string, std::string> settings;
    int jobs = 0;            // as asked for; 0: all cores
    import::ItemSet items;   // without the codes: every figure of them the files write
    MatrixRun run;           // the shard's pairs in pairIndex order
};

// The settings a matrix run of this program records, for `method` and `model`.
std::map<std::string, std::string> recordedSettings(const std::string& method, const std::string& model);

std::string shardText(const ShardFile& shard);

// Why a file's bytes are no whole shard file, one small struct per kind with
// the values its sentence needs; the merge words it (texts/shard_text.h).
namespace shard {
struct NotJson {};           // not a whole JSON document
struct NotAShard {};         // a JSON document without the shard files' format
struct ChecksumMismatch {};  // changed since it was written
struct NumberOutside {       // it calls itself shard `index` of `count`
    std::size_t index = 0;
    std::size_t count = 0;
};
// Damage that a program other than this one could have written under a
// fitting checksum.
struct NotANumber { std::string text; };  // a figure's text
struct PairOutside {                      // a pair of items beyond the items
    std::size_t first = 0;
    std::size_t second = 0;
    std::size_t items = 0;
};
struct UnknownStatus { std::string status; };
struct UnknownMethod { std::string method; };
struct FigureCount { std::size_t figures = 0; };
struct UnknownWarning { std::string kind; };
struct UnknownSkipReason { std::string sentence; };  // a skipped column's reason the program does not write
struct CategoryNames {  // an item's values and names do not pair up
    std::string item;
    std::int32_t values = 0;
    std::size_t names = 0;
};
struct PairsOutOfOrder {};
struct UnexpectedContent {};  // a key missing, or a value of another type
}  // namespace shard

using ShardProblem =
    std::variant<shard::NotJson, shard::NotAShard, shard::ChecksumMismatch, shard::NumberOutside, shard::NotANumber,
                 shard::PairOutside, shard::UnknownStatus, shard::UnknownMethod, shard::FigureCount,
                 shard::UnknownWarning, shard::UnknownSkipReason, shard::CategoryNames, shard::PairsOutOfOrder,
                 shard::UnexpectedContent>;

// The shard a file's bytes hold, or what makes them no whole shard file.
std::variant<ShardFile, ShardProblem> readShardText(const std::string& bytes);

}  // namespace matrix
