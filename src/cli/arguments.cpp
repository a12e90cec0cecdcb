/*
 * Turns the command line's words into a Command: a request to carry out, a wish for help or the
 * version, or a UsageError with the text to show. parseArguments answers help and version first,
 * hands matrix and merge to their own parsers, and reads analyse itself with CLI11. What CLI11
 * collects as text then passes through check(), which converts the bandwidths and the picture size
 * and refuses values that cannot be used. Mistakes come back as values, and CLI11's parse errors
 * are caught and turned into the same type.
 */
#include "cli/arguments.h"

#include "cli/seed_argument.h"

#include <CLI/CLI.hpp>

#include "cli/parser_message.h"
#include "engine/posterior_density.h"
#include "platform/number_text.h"
#include "pictures/picture_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace cli {

namespace {

// The ending after the file name's last dot, in lower case. A leading dot
// starts a hidden file's name rather than an ending (".png" is a name
// without one), and "." and ".." have none, as for std::filesystem.
std::string pictureSuffix(const std::string& path)
{
    // Only the part after the last slash is searched, so a dot in a folder's name is no ending:
    // "run.png/plot" has none.
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos || dot == 0 || name == "..")
        return {};
    // The last dot decides, so "a.svg.PNG" gives "png". A name that ends in its dot gives an empty
    // ending, the same as no dot at all.
    std::string suffix(name.substr(dot + 1));
    // Letters are lowered by hand for A to Z alone, which keeps the result independent of the
    // locale; other bytes pass unchanged.
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return suffix;
}

bool hasPictureSuffix(const std::string& path)
{
    const std::string suffix = pictureSuffix(path);
    return suffix == "bmp" || suffix == "png" || suffix == "svg" || suffix == "pdf";
}

// One side of the size as a whole number. The number must fill the text: "1200px" stops early and
// is refused, as are an empty text and a number too large for int. A minus sign does parse, so the
// caller has to test the range.
std::optional<int> parseSide(std::string_view text)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// Completes a parsed analyse request, or returns the first mistake found. The request is taken by
// value and filled in here: bandwidths from the --kw texts, the size from its text, if there is
// one. Without a size text, request.size keeps the value it came with.
Command check(AnalyseRequest request, const std::vector<std::string>& kws,
              const std::optional<std::string>& sizeText)
{
    // Tested before the values are read, so with the exact method even a malformed --kw gets this
    // message and not the one about its number.
    if (request.method == engine::Method::exact && !kws.empty())
        return UsageError{"--kw belongs to the chains: the exact method draws the posterior's own density, with no"
                          " bandwidth to choose; leave out --kw or give --method mcmc"};
    for (const std::string& kw : kws) {
        const std::optional<double> value = parseBandwidth(kw);
        if (!value)
            return UsageError{"--kw " + kw
                              + ": the bandwidth must be a positive number written with '.', such as 0.01"};
        // Refused here, before anything is written: after the run the report
        // would already hold everything but this pass.
        if (*value < engine::kMinAnyPosteriorBandwidth || *value > engine::kMaxAnyPosteriorBandwidth)
            return UsageError{"--kw " + kw + ": the bandwidth must lie between "
                              + platform::formatGeneral(engine::kMinAnyPosteriorBandwidth, platform::RegionalSymbols())
                              + " and "
                              + platform::formatGeneral(engine::kMaxAnyPosteriorBandwidth, platform::RegionalSymbols())
                              + " (the finest spacing of the density grid and its widest width), such as 0.01"};
        // Appended in the order given, which is the order of the drawing passes; a value given
        // twice stays in twice.
        request.bandwidths.push_back(*value);
    }
    if (sizeText) {
        const std::optional<PictureSize> size = parsePictureSize(*sizeText);
        if (!size)
            return UsageError{"--size " + *sizeText + ": give WIDTHxHEIGHT in pixels, each from "
                              + std::to_string(kMinPictureSide) + " to " + std::to_string(kMaxPictureSide)
                              + ", such as 1200x800"};
        request.size = *size;
    }
    // An option can be present with an empty text, as a quoted empty argument gives, so being
    // required does not rule this out.
    if (request.input.empty())
        return UsageError{"INPUT: the data file's name is empty"};
    if (request.report.empty())
        return UsageError{"--report: the report file's name is empty"};
    // Two tests in one: *path asks whether the option was given at all, (*path)->empty() whether
    // its text is empty. A file that was not asked for passes.
    for (const auto* path : {&request.picture, &request.draws, &request.summary})
        if (*path && (*path)->empty())
            return UsageError{"an output file's name is empty"};
    if (request.picture && !hasPictureSuffix(*request.picture))
        return UsageError{"--picture " + *request.picture
                          + ": the file name must end in .bmp, .png, .svg or .pdf after its name,"
                            " such as posterior.png"};
    // An ending that is accepted in general can still be lacking in this build, so svg is asked
    // about separately, before any analysis starts.
    if (request.picture && pictureSuffix(*request.picture) == "svg" && !pictures::svgPicturesBuilt())
        return UsageError{"--picture " + *request.picture
                          + ": this build of the program has no SVG output; use .bmp, .png or .pdf"};
    return request;
}

}  // namespace

// Reads a bandwidth with '.' as the decimal separator whatever the locale, since from_chars
// ignores it. "0.01", ".5" and "1e-2" are taken; "0,01" is refused because reading stops at the
// comma. Only positive and finite is asked for here; check() applies the narrower limits.
std::optional<double> parseBandwidth(const std::string& text)
{
    std::string_view digits = text;
    // from_chars knows no leading plus, so one is dropped here. A second one, or a minus, then
    // fails the test of the first character.
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    // from_chars would take "inf" and "nan"; a bandwidth is written in digits.
    if (digits.empty() || !(std::isdigit(static_cast<unsigned char>(digits.front())) || digits.front() == '.'))
        return std::nullopt;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Catches a lone ".", a number outside double's range such as "1e999", and anything left over
    // behind the number.
    if (ec != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    // Written as a negation so that a NaN would fail as well; zero is refused here too.
    if (!(value > 0.0) || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Splits at the first x of either case: "1200x800" gives 1200 and 800. A second x stays in the
// height's text, where parseSide refuses it, and so does a blank beside the x.
std::optional<PictureSize> parsePictureSize(const std::string& text)
{
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos)
        return std::nullopt;
    const std::optional<int> w = parseSide(std::string_view(text).substr(0, x));
    const std::optional<int> h = parseSide(std::string_view(text).substr(x + 1));
    const auto inRange = [](int v) { return v >= kMinPictureSide && v <= kMaxPictureSide; };
    // Both sides must have parsed before they are dereferenced, which the order of the tests
    // ensures. The lower limit also turns away the negative numbers parseSide lets through.
    if (!w || !h || !inRange(*w) || !inRange(*h))
        return std::nullopt;
    return PictureSize{*w, *h};
}

// The lines for matrix and merge come from their own functions and are joined without a separator,
// so each has to bring its own line end. helpText() opens with this text, so a change here shows
// in both.
std::string usageText()
{
    return std::string("usage: polychoric-bayes analyse INPUT --report REPORT [--kw VALUE]...\n"
                       "                        [--picture FILE [--size WxH]] [--draws FILE]\n"
                       "                        [--summary FILE] [--seed N] [--method mcmc|exact]\n"
                       "                        [--quiet]\n")
           + matrixUsageLine() + mergeUsageLine() + "       polychoric-bayes --help | --version\n";
}

// The limits and defaults named here are plain text, not built from the constants that check() and
// parsePictureSize() use; whoever changes one of those has to change it here as well.
std::string helpText()
{
    // Every line fits an 80-column terminal, where a longer one wraps mid-word.
    return usageText()
           + "\n"
             "Estimates the polychoric correlation of the two ordinal variables in INPUT\n"
             "(a data file as the windows read it) without any window, and writes the report\n"
             "the windows would write: the opening drawing pass at bandwidth 0.005, then one\n"
             "pass per --kw.\n"
             "\n"
             "  INPUT             the data file\n"
             "  --report REPORT   the report file (Shift-JIS, replaced if it exists)\n"
             "  --kw VALUE        one more drawing pass with this bandwidth (repeatable, in\n"
             "                    order; '.' is the decimal separator whatever the regional\n"
             "                    settings; from 0.00005 to 2)\n"
             "  --picture FILE    the last pass's picture: .bmp, .png, .svg or .pdf\n"
             "  --size WxH        the picture's size in pixels (default 1200x800,\n"
             "                    100..10000 each)\n"
             "  --draws FILE      the four main chains' draws as CSV:\n"
             "                    .chain,.iteration,.draw,rho\n"
             "  --summary FILE    everything the report says, as numbers, in JSON, with the\n"
             "                    convergence diagnostics, the model check and the warnings\n"
             "  --seed N          the chains' random numbers from this seed, 1..4294967295\n"
             "                    (default: the program's own fixed seed); a second seed\n"
             "                    shows how much the figures move from run to run\n"
             "  --method M        mcmc (default): the four chains, as the windows run them;\n"
             "                    exact: the posterior computed exactly, in milliseconds, with\n"
             "                    no R-hat or ESS and no --kw (draws from the exact posterior)\n"
             "  --quiet           no progress on standard error and no closing summary\n"
             "                    (estimate, R-hat, ESS, ML estimate, G2 test, warnings) on\n"
             "                    standard output\n"
             "  --help            this text\n"
             "  --version         the program's version\n"
             "\n"
             "matrix: the polychoric correlation of every pair of items in DATA, a CSV or TSV\n"
             "file (a header row of item names), an SPSS .sav or a Stata .dta file. Each\n"
             "pair uses the cases where both answers are present. Writes PREFIX-pairs.csv\n"
             "(one row per pair), PREFIX-matrix.csv (posterior means) and PREFIX.json.\n"
             "  --items A,B,...   these columns, in this order (default: every answer scale);\n"
             "                    a name with a comma in double quotes: '\"Q1, taste\",Q4'\n"
             "  --jobs N          threads to use (default: all cores)\n"
             "  --encoding E      a CSV's encoding: utf-8, shift-jis or windows-1252 (default:\n"
             "                    guessed; a byte-order mark decides)\n"
             "  --shard K/N       only shard K (0..N-1) of the pairs split N ways, written\n"
             "                    to PREFIX.shard-K-of-N.json, for a cluster's job array\n"
             "  --method M        exact (default): each pair's posterior computed exactly, in\n"
             "                    milliseconds, no R-hat or ESS; mcmc: the four chains, every\n"
             "                    pair the bits of its one-pair analyse run\n"
             "  --seed N          as for analyse: every pair's chains start from this seed\n"
             "  --model M         pairwise (default): one posterior per pair; joint: the\n"
             "                    joint posterior of the whole matrix from chains of its own\n"
             "                    (no --method and no --shard; at most 200 items)\n"
             "  --warmup N        the joint chains' discarded sweeps (default 500)\n"
             "  --sweeps N        the joint chains' kept sweeps per chain (default 4000)\n"
             "  --draws FILE      the joint model's kept matrices as CSV:\n"
             "                    .chain,.iteration,.draw,item1,item2,rho\n"
             "  --quiet           no progress and no closing lines on standard error\n"
             "merge: puts the N shard files of PREFIX (or those named) together into the\n"
             "three files a run on one machine writes; refuses missing, duplicate, damaged\n"
             "or foreign shards and then writes nothing.\n"
             "  --out PREFIX      the merged files' prefix (default: the shards' own)\n"
             "\n"
             "Exit status: 0 completed (matrix: every pair estimated); 1 the input or an\n"
             "output was refused (nothing written); 2 a command-line mistake; 3 the data have\n"
             "errors (listed in the report; matrix: some pairs could not be estimated, their\n"
             "rows say why); 4 the estimation failed; 130 stopped by Ctrl-C (the report keeps\n"
             "what was written).\n"
             "Without arguments the program opens its window.\n";
}

// Expects the words after the program's name, so args[0] is the command. The order of the tests
// matters: each later one relies on the earlier ones having returned for the cases they cover.
Command parseArguments(const std::vector<std::string>& args)
{
    // Only when alone: "--help" followed by another word falls through to the message about a
    // missing command.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h"))
        return ShowHelp{};
    if (args.size() == 1 && args[0] == "--version")
        return ShowVersion{};
    // "analyse --help" asks for the help, not for the data file it lacks.
    const auto isHelp = [](const std::string& a) { return a == "--help" || a == "-h"; };
    // Looks at every word behind the command, so "-h" wins even where it stands as an option's
    // value, as in "--report -h". The test for an empty list comes first because begin() + 1 needs
    // an element.
    if (!args.empty() && (args[0] == "analyse" || args[0] == "analyze" || args[0] == "matrix" || args[0] == "merge")
        && std::any_of(args.begin() + 1, args.end(), isHelp))
        return ShowHelp{};

    // The command word is cut off before the rest is passed on. The parser returns either a
    // mistake or a request, and both are handed on as a Command.
    if (!args.empty() && args[0] == "matrix") {
        auto matrix = parseMatrixArguments(std::vector<std::string>(args.begin() + 1, args.end()));
        if (auto* mistake = std::get_if<UsageError>(&matrix))
            return *mistake;
        return std::get<MatrixRequest>(matrix);
    }
    if (!args.empty() && args[0] == "merge") {
        auto merge = parseMergeArguments(std::vector<std::string>(args.begin() + 1, args.end()));
        if (auto* mistake = std::get_if<UsageError>(&merge))
            return *mistake;
        return std::get<MergeRequest>(merge);
    }
    // A first word that is neither an option nor a command, such as a bare "data.txt", is quoted
    // back. Matrix and merge need no mention, having returned above.
    if (!args.empty() && !args[0].empty() && args[0][0] != '-' && args[0] != "analyse" && args[0] != "analyze")
        return UsageError{"unknown command " + args[0] + "; the commands are analyse, matrix and merge"};
    // Takes what is left: no words at all, an empty first word, or an option before the command.
    // Past this point args[0] is analyse in one of its two spellings.
    if (args.empty() || (args[0] != "analyse" && args[0] != "analyze"))
        return UsageError{"the command analyse, matrix or merge is missing"};

    CLI::App app("polychoric-bayes", "polychoric-bayes");
    app.set_help_flag();  // --help is answered above, alone
    app.require_subcommand(1, 1);
    CLI::App* analyse = app.add_subcommand("analyse", "analyse one data file");
    analyse->alias("analyze");
    analyse->set_help_flag();

    AnalyseRequest request;
    std::vector<std::string> kws;
    std::string sizeText;
    // CLI11 fills plain strings, which cannot tell an absent option from an empty one. They are
    // copied into the request's optionals after parsing, and only where the option was counted.
    std::string picture, draws, summary;
    analyse->add_option("INPUT", request.input)->required();
    analyse->add_option("--report", request.report)->required();
    // A vector option would otherwise go on taking the words behind it, INPUT among them. Here
    // each --kw takes one value, and take_all keeps those of every repetition.
    analyse->add_option("--kw", kws)->expected(1)->take_all();
    CLI::Option* pictureOption = analyse->add_option("--picture", picture);
    CLI::Option* sizeOption = analyse->add_option("--size", sizeText);
    // A size without a picture is thus a parse error, reported like the others below.
    sizeOption->needs(pictureOption);
    CLI::Option* drawsOption = analyse->add_option("--draws", draws);
    CLI::Option* summaryOption = analyse->add_option("--summary", summary);
    std::string seed;
    CLI::Option* seedOption = analyse->add_option("--seed", seed);
    std::string method;
    CLI::Option* methodOption = analyse->add_option("--method", method);
    analyse->add_flag("--quiet", request.quiet);

    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
    try {
        // CLI11 reports mistakes by throwing; the handler turns them into a UsageError, so callers
        // have one kind of mistake to deal with.
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        return UsageError{parserMessage(e, app)};
    }
    // With --picture "" the optional is set but empty, which check() refuses; left as absent, it
    // would silently write no picture. The draws and summary files follow the same rule.
    if (pictureOption->count() > 0)
        request.picture = picture;
    if (drawsOption->count() > 0)
        request.draws = draws;
    if (summaryOption->count() > 0)
        request.summary = summary;
    // The assignment inside the condition is meant: the seed is stored and tested in one step.
    // Without --seed the left side is false, nothing is assigned, and the request's seed stays as
    // it was.
    if (seedOption->count() > 0 && !(request.seed = parseSeed(seed)))
        return seedMistake(seed);
    // Without the option the request keeps its default method. The name is looked up before
    // check() runs, because the rule about --kw depends on the method.
    if (methodOption->count() > 0) {
        const std::optional<engine::Method> m = engine::methodNamed(method);
        if (!m)
            return UsageError{"--method " + method + ": give mcmc or exact"};
        request.method = *m;
    }
    std::optional<std::string> size;
    if (sizeOption->count() > 0)
        size = sizeText;
    // Comes last, once all options are in the request. The bandwidths and the size still travel as
    // text, so that check() can quote them as they were typed.
    return check(std::move(request), kws, size);
}

}  // namespace cli
