// The command line's grammar: what each argument list means, and every
// mistake refused with a sentence instead of a guess.
#include "cli/arguments.h"
#include "pictures/picture_file.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <filesystem>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

// Gives the request the arguments parse to, as a copy, since the variant it sits in ends with this
// call. A refusal is recorded as a failure without stopping the test, and the default request
// returned then lets the caller's own checks run on without a null pointer.
cli::AnalyseRequest analyse(const Args& args)
{
    const cli::Command c = cli::parseArguments(args);
    if (const auto* e = std::get_if<cli::UsageError>(&c))
        ADD_FAILURE() << "refused: " << e->message;
    const auto* r = std::get_if<cli::AnalyseRequest>(&c);
    return r ? *r : cli::AnalyseRequest{};
}

// One call gives every option and the next only what is required, so that a value set by an option
// can be told from a default.
TEST(Arguments, AnalyseTakesEveryOptionInAnyOrder)
{
    // --kw comes three times and apart, because it alone may be repeated here: its values gather
    // in the order typed. The forms differ on purpose: 2.5e-3 must read as 0.0025 and +1 as 1.0,
    // and the ending .PDF is taken in capitals.
    const cli::AnalyseRequest all =
        analyse({"analyse", "in.txt", "--report", "r.txt", "--kw", "0.01", "--picture", "p.PDF", "--size",
                 "640x480", "--kw", "2.5e-3", "--draws", "d.csv", "--summary", "s.json", "--quiet", "--kw", "+1"});
    EXPECT_EQ(all.input, "in.txt");
    EXPECT_EQ(all.report, "r.txt");
    EXPECT_EQ(all.bandwidths, (std::vector<double>{0.01, 0.0025, 1.0}));
    EXPECT_EQ(all.picture, "p.PDF");
    EXPECT_EQ(all.size.width, 640);
    EXPECT_EQ(all.size.height, 480);
    EXPECT_EQ(all.draws, "d.csv");
    EXPECT_EQ(all.summary, "s.json");
    EXPECT_TRUE(all.quiet);

    const cli::AnalyseRequest least = analyse({"analyse", "--report", "r.txt", "in.txt"});
    EXPECT_EQ(least.input, "in.txt");
    EXPECT_TRUE(least.bandwidths.empty());
    // These optional fields must stay unset, not empty: an unset one is what tells that no such
    // file was asked for.
    EXPECT_FALSE(least.picture || least.draws || least.summary || least.quiet);
    // The size has its default even where no picture is asked for.
    EXPECT_EQ(least.size.width, 1200);
    EXPECT_EQ(least.size.height, 800);
    EXPECT_EQ(least.method, engine::Method::mcmc);
    EXPECT_EQ(analyse({"analyse", "in.txt", "--report", "r.txt", "--method", "exact"}).method, engine::Method::exact);
    EXPECT_EQ(analyse({"analyse", "in.txt", "--method=mcmc", "--report", "r.txt"}).method, engine::Method::mcmc);

    // The other spelling of the command, options joined to their values by an equals sign, and a
    // file name with a space, which stays one argument.
    EXPECT_EQ(analyse({"analyze", "a b.txt", "--report=r.txt", "--picture=p.pdf"}).input, "a b.txt");
    // Both ends of the range that draws for every posterior are taken.
    EXPECT_EQ(analyse({"analyse", "in.txt", "--report", "r.txt", "--kw", "0.00005", "--kw", "2"}).bandwidths,
              (std::vector<double>{0.00005, 2.0}));
}

TEST(Arguments, HelpAndVersionStandAlone)
{
    EXPECT_TRUE(std::holds_alternative<cli::ShowHelp>(cli::parseArguments({"--help"})));
    EXPECT_TRUE(std::holds_alternative<cli::ShowHelp>(cli::parseArguments({"-h"})));
    EXPECT_TRUE(std::holds_alternative<cli::ShowVersion>(cli::parseArguments({"--version"})));
    // Asked after a command, with or without the rest of it.
    for (const Args& args : {Args{"analyse", "--help"}, Args{"analyse", "in.txt", "-h"}, Args{"matrix", "--help"},
                             Args{"matrix", "d.csv", "--out", "x", "--help"}, Args{"merge", "--help"}})
        EXPECT_TRUE(std::holds_alternative<cli::ShowHelp>(cli::parseArguments(args))) << args[0] << " " << args[1];
    // Searching backwards from position 0 can match only at the start, so this says that the help
    // begins with the whole usage text.
    EXPECT_EQ(cli::helpText().rfind(cli::usageText(), 0), 0u);
}

TEST(Arguments, HelpFitsAnEightyColumnTerminal)
{
    // Every line is plain ASCII, so bytes are columns; a longer line wraps mid-word on a
    // standard terminal and breaks the alignment of the option list.
    std::istringstream lines(cli::helpText());
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        EXPECT_LE(line.size(), 80u) << "line " << number << ": " << line;
    }
    // An empty or cut-off help text would pass the width check without a line to fail it; the
    // count rules that out.
    EXPECT_GT(number, 20);
}

TEST(Arguments, HelpDescribesEveryOptionOfTheUsage)
{
    // An option the usage offers but the help leaves out sends the user to the manual page.
    const std::string usage = cli::usageText();
    const std::string help = cli::helpText();
    // Walks through the usage text from one double dash to the next. Going on at + 2 steps over
    // the dashes just found, otherwise the same option would be found for ever.
    for (std::size_t at = usage.find("--"); at != std::string::npos; at = usage.find("--", at + 2)) {
        // An option's name ends at a space, a closing bracket, a bar or the line's end: [--quiet]
        // gives --quiet. At the very end of the text nothing is found, and substr then takes all
        // that is left.
        const std::size_t end = usage.find_first_of(" ]|\n", at);
        const std::string option = usage.substr(at, end - at);
        // The line break and two spaces before the name, and the space after it, ask for an entry
        // of its own in the option list. A mention inside a sentence does not count, nor does a
        // longer option that begins alike.
        EXPECT_NE(help.find("\n  " + option + " "), std::string::npos) << option;
    }
}

TEST(Arguments, MistakesAreRefusedWithWhatIsWrong)
{
    // Each case is a whole argument list with a part of the message it must bring. An empty part
    // is found in any text, so those cases ask only for a refusal with some message.
    const struct {
        Args args;
        const char* mentions;  // a part of the message
    } cases[] = {
        {{}, ""},
        {{"analyse"}, "INPUT"},
        {{"analyse", "in.txt"}, "--report"},
        {{"analyse", "in.txt", "--report"}, "--report"},
        {{"analyse", "in.txt", "--report", "r.txt", "--kw"}, "--kw"},
        {{"analyse", "in.txt", "--report", "r.txt", "--colour"}, "--colour"},
        {{"analyse", "in.txt", "extra.txt", "--report", "r.txt"}, "extra.txt"},
        {{"analyse", "in.txt", "--report", "a.txt", "--report", "b.txt"}, "--report"},
        {{"analyse", "in.txt", "--report", "r.txt", "--size", "640x480"}, "--picture"},
        {{"analyse", "in.txt", "--report", "r.txt", "--picture", "p.gif"}, ".bmp, .png, .svg or .pdf"},
        {{"analyse", "in.txt", "--report", "r.txt", "--picture", "picture"}, ".bmp, .png, .svg or .pdf"},
        {{"analyse", "in.txt", "--report", "r.txt", "--picture", "png.d/picture"}, ".bmp, .png, .svg or .pdf"},
        {{"analyse", "in.txt", "--report", ""}, "--report"},
        {{"analyse", "", "--report", "r.txt"}, "INPUT"},
        {{"analyse", "in.txt", "--report", "r.txt", "--draws", ""}, "empty"},
        {{"analyse", "in.txt", "--report", "r.txt", "--kw", "0,01"}, "--kw 0,01"},
        {{"analyse", "in.txt", "--report", "r.txt", "--kw", "0"}, "--kw 0"},
        {{"analyse", "in.txt", "--report", "r.txt", "--kw", "inf"}, "--kw inf"},
        // Bandwidths no posterior draws a curve with (the normalisation
        // overflows; every kernel underflows): refused before the run, with
        // the range that draws for every posterior.
        {{"analyse", "in.txt", "--report", "r.txt", "--kw", "1e308"}, "--kw 1e308: the bandwidth must lie between 5E-05 and 2 "},
        {{"analyse", "in.txt", "--report", "r.txt", "--kw", "0.01", "--kw", "1e-300"}, "--kw 1e-300: the bandwidth must lie between 5E-05 and 2 "},
        {{"analyse", "in.txt", "--report", "r.txt", "--kw", "2.0000000001"}, "--kw 2.0000000001: "},
        {{"analyse", "in.txt", "--report", "r.txt", "--kw", "0.0000499"}, "--kw 0.0000499: "},
        {{"analyse", "in.txt", "--report", "r.txt", "--version"}, "--version"},
        {{"analyse", "in.txt", "--report", "r.txt", "--method", "bayes"}, "--method bayes: give mcmc or exact"},
        {{"analyse", "in.txt", "--report", "r.txt", "--method", "exact", "--kw", "0.01"},
         "--kw belongs to the chains: the exact method"},
        {{"--version", "--help"}, ""},
        {{"analyse-all", "in.txt"}, "analyse-all"},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.args)
            joined += "[" + a + "]";
        // Brackets around each argument make an empty one visible in a failure: analyse with an
        // empty input shows as [analyse][].
        SCOPED_TRACE(joined);
        const cli::Command parsed = cli::parseArguments(c.args);
        const auto* e = std::get_if<cli::UsageError>(&parsed);
        // Stops the test at the first list that is accepted, because the lines below read the
        // message through this pointer.
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->message.empty());
        EXPECT_NE(e->message.find(c.mentions), std::string::npos) << e->message;
    }
}

// A picture's ending is the one the file system library reads from the name:
// a hidden file's name such as ".png" has none, and is refused like "picture".
TEST(Arguments, APictureNameIsTakenByTheEndingTheFileSystemLibraryReads)
{
    // Names where a plain look at the last letters would go wrong. "..png" and ".hidden.pdf" have
    // an ending, while ".png" has none; "a.png/" names nothing after the slash, and "d.png/p" has
    // its dot in the directory only.
    const char* names[] = {
        "p.png", "P.PNG", "..png", ".hidden.pdf", "a.b.bmp", "dir/p.svg", ".png", "dir/.png", ".PDF",
        "png", "a.png/", "a.png/.", "a.png/..", ".", "..", "p.png.txt", "p.", "d.png/p",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        std::string ending = std::filesystem::path(name).extension().string();
        // Capitals count as small letters, so P.PNG is known by .png. The cast to unsigned char is
        // needed because tolower is undefined for a negative char other than EOF.
        for (char& c : ending)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The dot is part of the ending, so "png" gives an empty one and "p." a lone dot, neither
        // of them known. SVG counts only where the build can write it.
        const bool known = ending == ".png" || ending == ".pdf" || ending == ".bmp"
                           || (ending == ".svg" && pictures::svgPicturesBuilt());
        const cli::Command parsed = cli::parseArguments({"analyse", "in.txt", "--report", "r.txt", "--picture", name});
        const auto* e = std::get_if<cli::UsageError>(&parsed);
        // Fails both ways: for a known ending that is refused, and for an unknown one that is
        // accepted.
        EXPECT_EQ(e == nullptr, known) << (e ? e->message : "accepted");
    }
}

// The parser's mistakes in plain words: extra arguments in the order typed,
// an option given twice, an option without its value.
TEST(Arguments, ParserMistakesAreSaidInThisProgramsWords)
{
    // Here the whole sentence is compared, not a part of it, so a change of wording in the parser
    // must be made in this table too. An option of another command, such as --kw after matrix, is
    // reported with its value as arguments not expected.
    const struct {
        Args args;
        const char* message;
    } cases[] = {
        {{"analyse", "in.txt", "--report", "r.txt", "a", "b", "c"}, "the arguments a b c were not expected"},
        {{"analyse", "in.txt", "extra.txt", "--report", "r.txt"}, "the argument extra.txt was not expected"},
        {{"matrix", "d.csv", "--out", "x", "--kw", "0.01"}, "the arguments --kw 0.01 were not expected"},
        {{"analyse", "in.txt", "--report", "a", "--report", "b"}, "--report is given more than once; give it once"},
        {{"matrix", "d.csv", "--out", "a", "--out", "b"}, "--out is given more than once; give it once"},
        {{"analyse", "in.txt", "--report", "r.txt", "--kw"}, "--kw needs a value after it"},
        {{"matrix", "d.csv", "--out"}, "--out needs a value after it"},
    };
    for (const auto& c : cases) {
        const cli::Command parsed = cli::parseArguments(c.args);
        const auto* e = std::get_if<cli::UsageError>(&parsed);
        ASSERT_NE(e, nullptr) << c.message;
        EXPECT_EQ(e->message, c.message);
    }
}

// A build without SVG output refuses the name at once instead of after the run.
TEST(Arguments, AnSvgPictureIsRefusedWhereThisBuildHasNoSvgOutput)
{
    // The mixed case shows that the ending is compared without regard to capitals, while the
    // message repeats the name as typed.
    const cli::Command parsed = cli::parseArguments({"analyse", "in.txt", "--report", "r.txt", "--picture", "p.Svg"});
    const auto* e = std::get_if<cli::UsageError>(&parsed);
    if (pictures::svgPicturesBuilt()) {
        // The message is streamed only when the check fails, and then e is not null.
        EXPECT_EQ(e, nullptr) << e->message;
    } else {
        ASSERT_NE(e, nullptr);
        EXPECT_NE(e->message.find("p.Svg: this build of the program has no SVG output"), std::string::npos)
            << e->message;
    }
}

TEST(Arguments, BandwidthsAreReadWithAPointWhateverTheLocale)
{
    // A program's locale may give ',' as the separator; the command line
    // does not follow it.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because the next setlocale call may overwrite the text the pointer leads to.
    const std::string saved = previous ? previous : "C";
    // Where this locale is not installed the call changes nothing, and the cases run under the one
    // already set.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // No value means refused: blanks around the number, a minus sign, zero, hexadecimal, and
    // 1e400, which is beyond a double. 1E2 is read as 100 although analyse refuses it, since the
    // range for drawing is not part of reading the number.
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"0.005", 0.005}, {"5e-3", 0.005}, {"0.0050", 0.005}, {".5", 0.5}, {"+2", 2.0}, {"1E2", 100.0},
        {"0,005", std::nullopt}, {"", std::nullopt}, {" 0.1", std::nullopt}, {"0.1 ", std::nullopt},
        {"-0.1", std::nullopt}, {"0", std::nullopt}, {"1e400", std::nullopt}, {"nan", std::nullopt},
        {"infinity", std::nullopt}, {"0x1p-3", std::nullopt}, {"1.2.3", std::nullopt}, {"++1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(cli::parseBandwidth(c.text), c.value);
    }
    // The locale belongs to the whole process, so later tests would inherit it. The loop above
    // uses only checks that do not end the test, so a failed case still gets here.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// Both limits are themselves allowed, and one step outside, 99 or 10001, is refused.
TEST(Arguments, PictureSizesFrom100To10000EachWay)
{
    // A capital X also separates the sides. 99999999999 does not fit a 32-bit int, so it must be
    // refused and not wrapped round to some smaller number.
    const struct {
        const char* text;
        std::optional<std::pair<int, int>> size;
    } cases[] = {
        {"1200x800", std::pair{1200, 800}}, {"100x100", std::pair{100, 100}},
        {"10000X10000", std::pair{10000, 10000}}, {"99x800", std::nullopt}, {"1200x10001", std::nullopt},
        {"1200", std::nullopt}, {"1200x", std::nullopt}, {"x800", std::nullopt}, {"1200*800", std::nullopt},
        {"1200x800x2", std::nullopt}, {"-1200x800", std::nullopt}, {"1200.5x800", std::nullopt},
        {"99999999999x800", std::nullopt}, {" 1200x800", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<cli::PictureSize> s = cli::parsePictureSize(c.text);
        // Has to stop the test on a mismatch: below, c.size is read whenever s has a value.
        ASSERT_EQ(s.has_value(), c.size.has_value());
        if (s) {
            EXPECT_EQ(s->width, c.size->first);
            EXPECT_EQ(s->height, c.size->second);
        }
    }
}

}  // namespace
