/*
 * Merges the shards of a split matrix into the files of a whole run. runMergeCommand collects the
 * shard paths, reads and checks each file, refuses shards of another program, and hands the rest
 * to mergeShards, which returns either the whole run or a typed problem. The helpers above it find
 * a prefix's shards and turn problems into sentences. Nothing is written until all of these checks
 * and the check of the output names have passed; writeMatrixOutputs then does the writing and
 * gives the exit status.
 */
#include "cli/merge_command.h"

#include <algorithm>
#include <filesystem>
#include <variant>

#include "cli/matrix_outputs.h"
#include "cli/messages.h"
#include "cli/run.h"
#include "cli/seed_argument.h"
#include "matrix/shard_file.h"
#include "matrix/shard_merge.h"
#include "import/decimal_text.h"
#include "platform/filesystem_path.h"
#include "platform/whole_file.h"
#include "texts/file_text.h"
#include "texts/shard_text.h"

namespace cli {

namespace {

// The shard files of PREFIX in its folder, in the order of their names.
std::vector<std::string> shardFilesOf(const std::string& prefix)
{
    // Splits the prefix into a folder to list and a name to match: "out/survey" looks in "out" for
    // "survey", and a bare "survey" looks in the current folder.
    const std::filesystem::path given = platform::filesystemPath(prefix);
    const std::filesystem::path folder = given.has_parent_path() ? given.parent_path() : std::filesystem::path(".");
    const std::string name = platform::utf8Text(given.filename());
    std::vector<std::string> files;
    std::error_code ec;
    // Errors go to `ec` instead of being thrown, and one ends the loop. A folder that cannot be
    // opened thus gives an empty list, which the caller reports as no shard files found.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = platform::utf8Text(it->path().filename());
        const auto parsed = parseShardName(file);
        // The name is built again and compared because the parser accepts leading zeros:
        // "survey.shard-02-of-4.json" parses as shard 2 but is left out, so one shard is not
        // picked up under two spellings.
        if (parsed && parsed->prefix == name && shardFileName(name, parsed->index, parsed->count) == file)
            files.push_back(absolutePath(platform::utf8Text(folder / it->path().filename())));
    }
    // A directory is listed in no fixed order; sorting makes the merge and its messages
    // repeatable. The order is that of text, so shard-10 comes before shard-2.
    std::sort(files.begin(), files.end());
    return files;
}

// Names at most ten. Three names read "a, b and c"; twelve read as ten joined by commas, then "
// and 2 more", since the last name, which would bring its own " and ", is not reached.
std::string listOf(const std::vector<std::string>& names)
{
    constexpr std::size_t kNamed = 10;
    std::string text;
    for (std::size_t k = 0; k < names.size() && k < kNamed; ++k)
        text += (k == 0 ? "" : k + 1 == names.size() ? " and " : ", ") + names[k];
    if (names.size() > kNamed)
        text += " and " + countText(names.size() - kNamed) + " more";
    return text;
}

// Which fields of the problem are read depends on its kind: `files` for those that concern certain
// files, `shards` and `count` for missing ones, `pair` as positions in `items`. `prefix` serves
// only to spell the names of missing shards.
std::string problemMessage(const matrix::MergeProblem& p, const std::vector<std::string>& items,
                           const std::string& prefix)
{
    using Kind = matrix::MergeProblem::Kind;
    switch (p.kind) {
    case Kind::splitsDiffer:
        return p.files[0] + " and " + p.files[1]
               + " belong to different splits of the pairs; merge the files of one split, named on the command line.";
    // files[0] is the shard compared against and files[1] the one that differs from it.
    case Kind::foreign: {
        using D = matrix::MergeProblem::Difference;
        const char* how = p.differs == D::program ? "by another version of the program"
                          : p.differs == D::data  ? "from other data (the data file's SHA-256 differs)"
                          : p.differs == D::items ? "with other items"
                                                  : "with other settings";
        return p.files[1] + " was made " + how + " than " + p.files[0]
               + "; shards of one matrix cannot be merged with it.";
    }
    case Kind::duplicate:
        return p.files[0] + " and " + p.files[1] + " are both shard " + countText(p.shards[0]) + " of "
               + countText(p.count) + "; keep one of them.";
    // With shards 1 and 3 of 4 missing and the prefix "survey", the text begins "Shards 1 and 3 of
    // 4 are missing: survey.shard-1-of-4.json and survey.shard-3-of-4.json." and asks to run them
    // again with --shard K/4.
    case Kind::missing: {
        std::vector<std::string> names, numbers;
        for (std::size_t s : p.shards) {
            names.push_back(shardFileName(prefix, s, p.count));
            numbers.push_back(countText(s));
        }
        return std::string(p.shards.size() == 1 ? "Shard " : "Shards ") + listOf(numbers) + " of " + countText(p.count)
               + (p.shards.size() == 1 ? " is" : " are") + " missing: " + listOf(names)
               + ". Run " + (p.shards.size() == 1 ? "it" : "them") + " again with --shard K/" + countText(p.count)
               + ", then merge.";
    }
    case Kind::pairTwice:
        return p.files[0] + " and " + p.files[1] + " both hold the pair " + items[p.pair.first] + "–"
               + items[p.pair.second] + ": they are not shards of one split.";
    case Kind::pairAbsent:
        return "No shard holds the pair " + items[p.pair.first] + "–" + items[p.pair.second]
               + ": the shards are not those of one split.";
    case Kind::wrongPairs:
        return p.files[0] + " does not hold the pairs its shard of the split has: it was not made by this program"
               " from these data.";
    }
    // Each case above returns, so only a kind without a case gets here.
    return {};
}

// Why a file is no shard, in the words of texts/shard_text.h.
std::string shardProblemReason(const matrix::ShardProblem& problem)
{
    namespace s = matrix::shard;
    // One overload for each kind of problem: std::visit needs them all, so a kind added to
    // ShardProblem without a sentence here does not compile.
    struct Reason {
        std::string operator()(const s::NotJson&) const { return texts::shardNotJsonReason(); }
        std::string operator()(const s::NotAShard&) const { return texts::shardNotAShardReason(); }
        std::string operator()(const s::ChecksumMismatch&) const { return texts::shardChecksumReason(); }
        std::string operator()(const s::NumberOutside& p) const { return texts::shardNumberReason(p.index, p.count); }
        std::string operator()(const s::NotANumber& p) const { return texts::shardNotANumberReason(p.text); }
        std::string operator()(const s::PairOutside& p) const
        {
            return texts::shardPairOutsideReason(p.first, p.second, p.items);
        }
        std::string operator()(const s::UnknownStatus& p) const { return texts::shardStatusReason(p.status); }
        std::string operator()(const s::UnknownMethod& p) const { return texts::shardMethodReason(p.method); }
        std::string operator()(const s::FigureCount& p) const { return texts::shardFigureCountReason(p.figures); }
        std::string operator()(const s::UnknownWarning& p) const { return texts::shardWarningKindReason(p.kind); }
        std::string operator()(const s::UnknownSkipReason& p) const { return texts::shardSkipReasonReason(p.sentence); }
        std::string operator()(const s::CategoryNames& p) const
        {
            return texts::shardCategoryNamesReason(p.item, p.values, p.names);
        }
        std::string operator()(const s::PairsOutOfOrder&) const { return texts::shardPairOrderReason(); }
        std::string operator()(const s::UnexpectedContent&) const { return texts::shardContentReason(); }
    };
    return std::visit(Reason{}, problem);
}

}  // namespace

int runMergeCommand(const MergeRequest& request, std::FILE* err, ProgressMode mode)
{
    ProgressDisplay progress(mode, err);
    const auto tell = [&progress](int status, const std::string& message) {
        progress.message(message);
        return status;
    };
    std::vector<std::string> files;
    if (request.prefix) {
        files = shardFilesOf(*request.prefix);
        if (files.empty())
            return tell(kRefused, "No shard files " + absolutePath(*request.prefix)
                                      + ".shard-K-of-N.json were found: a shard of the matrix is made by"
                                        " polychoric-bayes matrix DATA --out PREFIX --shard K/N.");
    } else {
        // Named files keep the order of the command line; the first one supplies the item names
        // and the prefix used in messages.
        for (const std::string& f : request.files)
            files.push_back(absolutePath(f));
    }

    std::vector<matrix::NamedShard> shards;
    // Stops at the first file that cannot be read or is no valid shard, so a merge does not go on
    // with part of the files.
    for (const std::string& file : files) {
        auto bytes = platform::readWholeFile(file);
        if (auto* problem = std::get_if<platform::FileProblem>(&bytes))
            return tell(kRefused, file + ": the file cannot be opened: " + texts::fileProblemText(*problem));
        auto read = matrix::readShardText(std::get<std::string>(bytes));
        if (auto* why = std::get_if<matrix::ShardProblem>(&read))
            return tell(kRefused, file + " cannot be merged: " + shardProblemReason(*why) + ".");
        shards.push_back({file, std::move(std::get<matrix::ShardFile>(read))});
    }
    const std::string program = programName();
    // mergeShards is handed only the shards, not this program's name. Shards that agree among
    // themselves but come from another program are therefore refused here, because the merged
    // files are recorded as made by this one.
    for (const matrix::NamedShard& s : shards)
        if (s.shard.program != program)
            return tell(kRefused, s.file + " was made by " + s.shard.program + "; this is " + program
                                      + ", whose files could differ: merge with the program that made the shards.");
    // Copied now because the shards are moved into mergeShards below, while a problem it reports
    // may still need the names. front() is valid: an empty search was refused above, and parsed
    // arguments without a prefix hold at least one file.
    std::vector<std::string> names;
    for (const import::Item& item : shards.front().shard.items.items)
        names.push_back(item.name);
    // With named files this relies on parseMergeArguments having accepted each name as a shard's;
    // otherwise there would be no value to take the prefix from.
    const std::string shardPrefix =
        request.prefix ? absolutePath(*request.prefix) : parseShardName(files.front())->prefix;
    auto merged = matrix::mergeShards(std::move(shards));
    if (auto* problem = std::get_if<matrix::MergeProblem>(&merged))
        return tell(kRefused, problemMessage(*problem, names, shardPrefix));
    const matrix::MergedRun& run = std::get<matrix::MergedRun>(merged);

    const std::vector<MatrixOutput> outputs = matrixOutputs(request.out);
    // Each shard counts as an input here, so that no merged file can replace one of the shards it
    // is made from.
    for (const std::string& file : files)
        if (auto problem = refuseOutputs(file, outputs))
            return tell(kRefused, outputProblemMessage(*problem));
    progress.note(countText(run.shards) + (run.shards == 1 ? " shard, " : " shards, ")
                  + countText(run.items.items.size()) + " items, " + countText(run.run.pairs.size()) + (run.run.pairs.size() == 1 ? " pair." : " pairs."));
    // The shards share their seed, if they had one, and their method (the
    // merge refuses shards of other settings).
    const auto seed = run.settings.find("seed");
    // An absent or unknown method is taken as mcmc, and an absent seed is passed on as none.
    const auto method = run.settings.find("method");
    const engine::Method how = method == run.settings.end()
                                   ? engine::Method::mcmc
                                   : engine::methodNamed(method->second).value_or(engine::Method::mcmc);
    return writeMatrixOutputs(run.items, run.run,
                              {program, run.dataFile, run.jobs, run.shards,
                               seed == run.settings.end() ? std::nullopt : parseSeed(seed->second), how},
                              outputs, progress);
}

}  // namespace cli
