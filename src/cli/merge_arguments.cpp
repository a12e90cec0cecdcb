/*
 * Reads the command line of merge and holds the one rule for shard file names, in both directions:
 * shardFileName builds a name and parseShardName takes it apart. parseMergeArguments uses that
 * parser to decide whether the words given are a prefix or shard files, and to find the output
 * prefix when --out is absent. Mistakes come back as a UsageError value; the parser's exceptions
 * do not leave this code.
 */
#include "cli/merge_arguments.h"

#include <CLI/CLI.hpp>

#include "cli/parser_message.h"

#include <charconv>

#include "cli/matrix_arguments.h"
#include "import/decimal_text.h"

namespace cli {

namespace {

constexpr std::string_view kShardPart = ".shard-";
constexpr std::string_view kOfPart = "-of-";
constexpr std::string_view kEnding = ".json";

// Accepts a whole run of digits and nothing else: empty text, a sign, trailing characters as in
// "4x" and a number too large for size_t all give nothing. Leading zeros pass, so "02" reads as 2.
std::optional<std::size_t> digits(std::string_view text)
{
    std::size_t v = 0;
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size())
        return std::nullopt;
    return v;
}

bool endsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

std::string shardFileName(const std::string& prefix, std::size_t index, std::size_t count)
{
    return prefix + std::string(kShardPart) + import::decimalText(static_cast<std::int64_t>(index))
           + std::string(kOfPart) + import::decimalText(static_cast<std::int64_t>(count)) + std::string(kEnding);
}

std::optional<ShardName> parseShardName(const std::string& path)
{
    const std::string_view p(path);
    if (!endsWith(p, kEnding))
        return std::nullopt;
    // The last ".shard-" counts, so a prefix may contain that text itself.
    // "out/survey.shard-2-of-4.json" gives the prefix "out/survey", 2 and 4.
    const std::size_t shard = p.rfind(kShardPart);
    if (shard == std::string_view::npos)
        return std::nullopt;
    const std::size_t from = shard + kShardPart.size();
    // The length cannot go below zero, because ".shard-" and ".json" cannot overlap; for
    // "x.shard-.json" it is 0, and the search for "-of-" then finds nothing.
    const std::string_view numbers = p.substr(from, p.size() - kEnding.size() - from);
    const std::size_t of = numbers.find(kOfPart);
    if (of == std::string_view::npos)
        return std::nullopt;
    const auto k = digits(numbers.substr(0, of));
    const auto n = digits(numbers.substr(of + kOfPart.size()));
    if (!k || !n)
        return std::nullopt;
    return ShardName{path.substr(0, shard), *k, *n};
}

std::string mergeUsageLine()
{
    return "       polychoric-bayes merge PREFIX | SHARD-FILE... [--out PREFIX] [--quiet]\n";
}

std::variant<MergeRequest, UsageError> parseMergeArguments(const std::vector<std::string>& args)
{
    CLI::App app("polychoric-bayes merge", "merge");
    // Called without a name, this removes CLI11's built-in help option from this parser.
    app.set_help_flag();
    MergeRequest request;
    std::vector<std::string> given;
    // Being required, it leaves at least one entry in `given` after a successful parse; the calls
    // of front() below rely on that.
    app.add_option("PREFIX", given)->required();
    CLI::Option* outOption = app.add_option("--out", request.out);
    app.add_flag("--quiet", request.quiet);
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        return UsageError{parserMessage(e, app)};
    }
    for (const std::string& g : given)
        if (g.empty())
            return UsageError{"merge: a shard file's name or the prefix is empty"};
    // "survey" alone is a prefix, "survey.shard-0-of-4.json" alone is a file, and two or more
    // words are files, each of which must then parse as a shard's name.
    const bool files = given.size() > 1 || parseShardName(given.front());
    if (!files) {
        if (outOption->count() > 0)
            return UsageError{"--out: the prefix " + given.front()
                              + " names the shards and the merged files alike; name the shard files to write"
                                " elsewhere"};
        request.prefix = given.front();
        request.out = given.front();
    } else {
        for (const std::string& g : given)
            if (!parseShardName(g))
                return UsageError{g + ": not the name of a shard file, PREFIX.shard-K-of-N.json"};
        request.files = given;
        // The first file's prefix keeps its folder, so the merged files land beside that shard.
        if (outOption->count() == 0)
            request.out = parseShardName(given.front())->prefix;
    }
    if (auto mistake = outputPrefixMistake(request.out))
        return *mistake;
    return request;
}

}  // namespace cli
