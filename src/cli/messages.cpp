/*
 * Composes the longer messages of the command line: refused or failed outputs, a stopped run, a
 * bandwidth without a curve, and a hint towards the matrix command. The functions only return
 * text; showing it is left to the caller. outputProblemMessage picks the sentence for a problem
 * found before writing, while outputFailedMessage serves a write that failed and adds what became
 * of an existing file. Paths stand on lines of their own in the messages about outputs.
 */
#include "cli/messages.h"

#include "platform/file_access.h"
#include "platform/number_text.h"
#include "texts/file_text.h"

namespace cli {

std::string sameAsInputMessage(const std::string& what, const std::string& path)
{
    return "The " + what + " file cannot be the input data file:\n" + path + "\nChoose another name for the "
           + what + ".";
}

// One path is shown when both names are the same or the other is not given. Two different paths
// are both shown with the reason, since the user could not otherwise see why they clash.
std::string sameAsOtherOutputMessage(const std::string& what, const std::string& other, const std::string& path,
                                     const std::string& otherPath)
{
    if (otherPath.empty() || otherPath == path)
        return "The " + what + " file cannot also be the " + other + " file:\n" + path
               + "\nChoose another name for one of them.";
    return "The " + what + " file cannot also be the " + other + " file:\n" + path + "\n" + otherPath
           + "\nThe two names lead to one file (through a link). Choose another name for one of them.";
}

std::string cannotCreateOutputMessage(const std::string& what, const std::string& path,
                                      const platform::FileProblem& why)
{
    return "The " + what + " file cannot be created:\n" + path + "\n" + texts::fileProblemText(why);
}

std::string cannotReplaceOutputMessage(const std::string& what, const std::string& path,
                                       const platform::FileProblem& why)
{
    return "The " + what + " file cannot be replaced:\n" + path + "\n" + texts::fileProblemText(why);
}

// `why` is read only for the two kinds where a file cannot be replaced or created, and must be set
// for them; the clashes of names do without it.
std::string outputProblemMessage(const OutputProblem& problem)
{
    switch (problem.kind) {
    case OutputProblem::Kind::sameAsInput:
        return sameAsInputMessage(problem.what, problem.path);
    case OutputProblem::Kind::sameAsOtherOutput:
        return sameAsOtherOutputMessage(problem.what, problem.other, problem.path, problem.otherPath);
    case OutputProblem::Kind::cannotReplace:
        return cannotReplaceOutputMessage(problem.what, problem.path, *problem.why);
    case OutputProblem::Kind::cannotCreate:
        // Leaves the switch for the return below, which also gives the function a result for a
        // kind without a case.
        break;
    }
    return cannotCreateOutputMessage(problem.what, problem.path, *problem.why);
}

std::string outputFailedMessage(const std::string& what, const std::string& path, const std::string& reason)
{
    // keptSentence is either empty or starts with its own line break, so it is joined without a
    // separator.
    return "The " + what + " file could not be written:\n" + path + "\n" + reason + keptSentence(path);
}

std::string keptSentence(const std::string& path)
{
    // A pipe or a device is written in place: what went through is gone.
    if (platform::fileKind(path) == platform::FileKind::other)
        return {};
    return "\nA file of that name was left as it was.";
}

// The report is named as holding partial results; files listed as earlier are set apart so that
// they are not taken for this run's. With an empty list that part is left out altogether.
std::string stoppedMessage(const std::string& reportPath, const std::vector<std::string>& earlierFiles)
{
    std::string message = "Stopped by the user.\n" + reportPath + " keeps what was written before the stop.";
    if (!earlierFiles.empty())
        message += earlierFiles.size() == 1 ? "\nThis file is from an earlier run, not this one:"
                                            : "\nThese files are from an earlier run, not this one:";
    for (const std::string& path : earlierFiles)
        message += "\n" + path;
    return message;
}

// The caller says through `allZero` which of the two failures it met. The suggested limits come
// from the pass itself: its range divided by the number of grid intervals is one grid step, the
// lower limit, and the full range is the upper one.
std::string undrawableBandwidthMessage(const engine::DensityPass& pass, bool allZero)
{
    const platform::RegionalSymbols plain;  // '.' as on the command line
    return "The bandwidth kw = " + platform::formatGeneral(pass.kw, plain) + " gives no curve to draw: "
           + (allZero ? "every density value on the grid is zero" : "some density values on the grid are not finite numbers")
           + ".\nNothing was written for it. Try a bandwidth between "
           + platform::formatGeneral(pass.range / engine::kGridIntervals, plain) + " and "
           + platform::formatGeneral(pass.range, plain) + " (the spacing of the grid and its width).";
}

std::string noPictureMessage(const std::string& path)
{
    return "The picture file was not written, because no drawing pass could be drawn:\n" + path;
}

std::string matrixHint(const std::string& inputPath)
{
    // Searching for the separators along with the dot keeps a dot in a folder's name from
    // counting: "data.v2/answers" stops at the slash and has no ending, while
    // "data.v2/answers.CSV" gives "CSV".
    const std::size_t dot = inputPath.find_last_of("./\\");
    std::string ending = dot == std::string::npos || inputPath[dot] != '.' ? std::string() : inputPath.substr(dot + 1);
    // Lowers the letters A to Z only, whatever the locale, so "CSV" and "csv" match alike.
    for (char& c : ending)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // The hint is for an existing regular file with one of four table endings. Otherwise the text
    // is empty, so a caller can append the result without asking first.
    if (platform::fileKind(inputPath) != platform::FileKind::regular
        || (ending != "csv" && ending != "tsv" && ending != "sav" && ending != "dta"))
        return {};
    return "\nanalyse reads a pair file as the windows do; for a table of answers use matrix:\n"
           "polychoric-bayes matrix " + inputPath + " --out PREFIX";
}

}  // namespace cli
