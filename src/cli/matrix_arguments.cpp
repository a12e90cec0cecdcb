/*
 * Turns the words after "matrix" into a MatrixRequest or the first mistake found. CLI11 only sorts
 * the words into options; most values are kept as text and converted here, so that a message can
 * quote what was typed. Checks of single values come first where others depend on them: the model
 * is settled before the options that belong to one model are accepted or refused. Options left out
 * keep the request's defaults.
 */
#include "cli/matrix_arguments.h"

#include "cli/seed_argument.h"

#include <CLI/CLI.hpp>

#include "cli/parser_message.h"

#include <charconv>

#include "matrix/shard_plan.h"
#include "import/name_list.h"
#include "import/text_decoding.h"
#include "texts/item_choice_text.h"
#include "platform/filesystem_path.h"

namespace cli {

namespace {

// "K/N" in plain digits with 0 <= K < N <= kMaxShards, or nothing.
std::optional<ShardChoice> parseShard(const std::string& text)
{
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos)
        return std::nullopt;
    // Reads a number that must fill the whole range. The first character has to be a digit, which
    // refuses an empty side such as "/4", and a number too large for size_t fails through r.ec.
    const auto whole = [](const char* begin, const char* end) -> std::optional<std::size_t> {
        std::size_t v = 0;
        if (begin == end || *begin < '0' || *begin > '9')
            return std::nullopt;
        const auto r = std::from_chars(begin, end, v);
        if (r.ec != std::errc() || r.ptr != end)
            return std::nullopt;
        return v;
    };
    // "1/4" gives K 1 and N 4. In "1/2/3" the right side is "2/3", where reading stops at the
    // second slash, so it is refused.
    const auto k = whole(text.data(), text.data() + slash);
    const auto n = whole(text.data() + slash + 1, text.data() + text.size());
    // K counts from 0, so "4/4" is refused and "3/4" is the last shard of four. The tests for a
    // missing number must come before the dereferences.
    if (!k || !n || *n < 1 || *n > matrix::kMaxShards || *k >= *n)
        return std::nullopt;
    return ShardChoice{*k, *n};
}

// A whole number of sweeps from `least` to 10^7, or nothing.
std::optional<int> parseSweeps(const std::string& text, int least)
{
    // from_chars accepts a minus sign for an int, so "-5" is read as a number and then refused by
    // the lower bound. "2.5" stops at the dot and is refused because text is left over.
    int n = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), n);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || n < least || n > 10000000)
        return std::nullopt;
    return n;
}

}  // namespace

// Looks only at the text of the prefix, not at the disk. For "out/" the last part is empty and the
// message proposes "out/survey"; for ".." a slash is put in between, giving "../survey".
std::optional<UsageError> outputPrefixMistake(const std::string& out)
{
    if (out.empty())
        return UsageError{"--out: the prefix of the output files is empty"};
    // The files are the prefix with an ending: after a folder's name they
    // would be hidden files called only "-pairs.csv" and ".json".
    if (const std::string last = platform::utf8Text(platform::filesystemPath(out).filename());
        last.empty() || last == "." || last == "..")
        return UsageError{"--out " + out + ": the prefix ends in a folder; add the files' name, such as " + out
                          + (out.back() == '/' || out.back() == '\\' ? "" : "/") + "survey"};
    return std::nullopt;
}

// Written by hand, so an option added to parseMatrixArguments must be added here as well.
std::string matrixUsageLine()
{
    return "       polychoric-bayes matrix DATA --out PREFIX [--items A,B,...] [--jobs N]\n"
           "                        [--encoding E] [--shard K/N] [--method exact|mcmc]\n"
           "                        [--model pairwise|joint] [--warmup N] [--sweeps N]\n"
           "                        [--draws FILE] [--seed N] [--quiet]\n";
}

std::variant<MatrixRequest, UsageError> parseMatrixArguments(const std::vector<std::string>& args)
{
    CLI::App app("polychoric-bayes matrix", "matrix");
    // Called without a name, this removes CLI11's own help option, so --help after "matrix" is
    // handled like an unknown option.
    app.set_help_flag();
    MatrixRequest request;
    std::string items, jobs, shard;
    app.add_option("DATA", request.data)->required();
    app.add_option("--out", request.out)->required();
    CLI::Option* itemsOption = app.add_option("--items", items);
    CLI::Option* jobsOption = app.add_option("--jobs", jobs);
    std::string seed;
    CLI::Option* seedOption = app.add_option("--seed", seed);
    std::string encoding;
    CLI::Option* encodingOption = app.add_option("--encoding", encoding);
    CLI::Option* shardOption = app.add_option("--shard", shard);
    std::string model, warmup, sweeps;
    CLI::Option* modelOption = app.add_option("--model", model);
    CLI::Option* warmupOption = app.add_option("--warmup", warmup);
    CLI::Option* sweepsOption = app.add_option("--sweeps", sweeps);
    CLI::Option* drawsOption = app.add_option("--draws", request.draws);
    std::string method;
    CLI::Option* methodOption = app.add_option("--method", method);
    app.add_flag("--quiet", request.quiet);
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        return UsageError{parserMessage(e, app)};
    }
    // required() asks only that the argument is there; an empty string in quotes still gets this
    // far.
    if (request.data.empty())
        return UsageError{"DATA: the data file's name is empty"};
    if (auto mistake = outputPrefixMistake(request.out))
        return *mistake;
    // Without --items the list stays empty, which the request reads as a choice by the columns'
    // looks. An empty name is refused, so a typed list cannot be mistaken for that.
    if (itemsOption->count() > 0) {
        auto names = import::splitNameList(items);
        if (auto* p = std::get_if<import::NameListProblem>(&names))
            return UsageError{"--items " + items + ": " + texts::nameListProblemText(*p)};
        request.items = std::move(std::get<std::vector<std::string>>(names));
        for (const std::string& name : request.items)
            if (name.empty())
                return UsageError{"--items " + items + ": give the item names separated by commas, such as q1,q2,q3"};
        if (request.items.size() < 2)
            return UsageError{"--items " + items + ": a matrix needs at least two items"};
    }
    if (jobsOption->count() > 0) {
        int n = 0;
        const auto r = std::from_chars(jobs.data(), jobs.data() + jobs.size(), n);
        // The default 0, all cores, cannot be typed: the accepted range is 1 to 4096, and trailing
        // characters as in "4x" are refused.
        if (r.ec != std::errc() || r.ptr != jobs.data() + jobs.size() || n < 1 || n > 4096)
            return UsageError{"--jobs " + jobs + ": give the number of threads as a whole number from 1, such as 4"};
        request.jobs = n;
    }
    if (encodingOption->count() > 0) {
        const std::optional<import::TextChoice> choice = import::textChoiceNamed(encoding);
        if (!choice)
            return UsageError{"--encoding " + encoding + ": give utf-8, shift-jis or windows-1252"};
        request.encoding = *choice;
    }
    // The count tells an absent option from a wrong one: without --shard the choice stays empty,
    // which is no mistake.
    if (shardOption->count() > 0) {
        request.shard = parseShard(shard);
        if (!request.shard)
            return UsageError{"--shard " + shard + ": give this shard's number K and the number of shards N as K/N,"
                              " K from 0 to N-1, such as 0/4"};
    }
    // Pairwise needs no assignment because it is the request's default; it is named only so that
    // other words are refused.
    if (modelOption->count() > 0) {
        if (model == "joint")
            request.model = MatrixModel::joint;
        else if (model != "pairwise")
            return UsageError{"--model " + model + ": give pairwise or joint"};
    }
    // Taken after the whole line has been parsed, so "--sweeps 100 --model joint" works in either
    // order.
    const bool joint = request.model == MatrixModel::joint;
    if (warmupOption->count() > 0) {
        // A warm-up of 0 is allowed, while the kept sweeps below must be at least 2. The optional
        // is tested for presence, so 0 does not count as missing.
        request.warmup = parseSweeps(warmup, 0);
        if (!request.warmup)
            return UsageError{"--warmup " + warmup + ": give the discarded sweeps per chain as a whole number from 0, such as 500"};
    }
    if (sweepsOption->count() > 0) {
        request.sweeps = parseSweeps(sweeps, 2);
        if (!request.sweeps)
            return UsageError{"--sweeps " + sweeps + ": give the kept sweeps per chain as a whole number from 2, such as 2500"};
    }
    // Refuses the joint model's options under the pairwise model instead of ignoring them. Bad
    // numbers were reported above, so "--warmup x" without --model joint gets the message about
    // the number.
    for (const auto& [option, name] : {std::pair{warmupOption, "--warmup"}, std::pair{sweepsOption, "--sweeps"},
                                       std::pair{drawsOption, "--draws"}})
        if (option->count() > 0 && !joint)
            return UsageError{std::string(name) + " belongs to the joint model: add --model joint"};
    // An empty name has to be refused because the request uses an empty draws name to mean that no
    // draws file is wanted.
    if (drawsOption->count() > 0 && request.draws.empty())
        return UsageError{"--draws: the draws file's name is empty"};
    if (joint && request.shard)
        return UsageError{"--shard: the joint model estimates the whole matrix at once and cannot be split over"
                          " machines; leave out --shard, or split the pairwise model with --model pairwise"};
    // Stores the seed and tests the result in one step; it runs only when --seed was given, so
    // otherwise the request keeps its empty seed.
    if (seedOption->count() > 0 && !(request.seed = parseSeed(seed)))
        return seedMistake(seed);
    // Comes before the method's name is read, so with the joint model even a valid method is
    // refused.
    if (methodOption->count() > 0 && joint)
        return UsageError{"--method belongs to the pairwise model: the joint model has its own chains"};
    if (methodOption->count() > 0) {
        const std::optional<engine::Method> m = engine::methodNamed(method);
        if (!m)
            return UsageError{"--method " + method + ": give exact or mcmc"};
        request.method = *m;
    }
    return request;
}

}  // namespace cli
