/*
 * Words the way a single pair's run ended early, along with the messages about its report file.
 * The variant's visitor sends each kind to a function here or in a neighbouring unit, turning a
 * file's problem into its reason text first. The messages for a report equal to the input, a saved
 * report and one not fully written are not reached through the variant, so callers ask for them
 * directly.
 */
#include "texts/run_text.h"

#include <type_traits>

#include "texts/estimation_text.h"
#include "texts/file_text.h"
#include "texts/input_text.h"
#include "texts/refusal_text.h"

namespace texts {

// The symbols reach only the sentences that take them; the file and thread messages are plain
// joins of strings.
std::string runProblemText(const engine::RunProblem& problem, const platform::RegionalSymbols& symbols)
{
    namespace run = engine::run;
    return std::visit(
        [&symbols](const auto& p) -> std::string {
            using P = std::decay_t<decltype(p)>;
            // Each branch is compiled only for its own kind, which lets it use that kind's fields.
            // Both outcomes of the inner choice return a string, as the visitor's declared return
            // type requires.
            if constexpr (std::is_same_v<P, run::InputFault>)
                return p.changed ? inputChangedLine(p.path, p.problem, symbols)
                                 : describeInputProblem(p.path, p.problem, symbols);
            else if constexpr (std::is_same_v<P, run::InputNotOpened>)
                return inputNotOpenedText(p.path, fileProblemText(p.why));
            else if constexpr (std::is_same_v<P, engine::OutputsRefused>)
                return p.message;
            else if constexpr (std::is_same_v<P, run::ReportNotCreated>)
                return p.replacing ? reportNotReplacedText(p.path, fileProblemText(p.why))
                                   : reportNotCreatedText(p.path, fileProblemText(p.why));
            else if constexpr (std::is_same_v<P, run::CodesOutOfRange>)
                return codesOutOfRangeText();
            else if constexpr (std::is_same_v<P, engine::EstimationProblem>)
                return refusalLine(p, symbols);
            else if constexpr (std::is_same_v<P, run::NotStarted>)
                return notStartedLine();
            else if constexpr (std::is_same_v<P, engine::Failure>)
                return failureLine(p, symbols);
            else {
                // This check turns a forgotten kind into a build error; without it, the last
                // branch would take any new kind that happened to have a systemReason.
                static_assert(std::is_same_v<P, run::NoThread>);
                return noThreadLine(p.systemReason);
            }
        },
        problem);
}

std::string inputNotOpenedText(const std::string& inputPath, const std::string& reason)
{
    // The path stands on a line of its own, between the statement and the reason; the report
    // messages below keep the same layout.
    return "The input data file cannot be opened:\n" + inputPath + "\n" + reason;
}

std::string sameFileText(const std::string& reportPath)
{
    return "The report file cannot be the input data file:\n" + reportPath + "\nChoose another name for the report.";
}

std::string reportNotCreatedText(const std::string& reportPath, const std::string& reason)
{
    return "The report file cannot be created:\n" + reportPath + "\n" + reason;
}

std::string reportNotReplacedText(const std::string& reportPath, const std::string& reason)
{
    // It differs from the message for a report that cannot be created by one word, and the
    // problem's replacing flag chooses between them.
    return "The report file cannot be replaced:\n" + reportPath + "\n" + reason;
}

std::string codesOutOfRangeText() { return "Input Data Error"; }

std::string notStartedLine() { return "The estimation was not started: the user stopped it before it began."; }

std::string noThreadLine(const std::string& systemReason)
{
    return "The estimation failed: the analysis could not start its thread (" + systemReason + ")";
}

std::string reportSavedText(const std::string& lead, const std::string& reportPath)
{
    // The parentheses matter: + binds tighter than ?:, so without them an empty lead would give an
    // empty message. With "Done." and "a.txt" the result is "Done.", a line break and "a.txt was
    // saved."; with an empty lead it is just "a.txt was saved."
    return (lead.empty() ? std::string() : lead + "\n") + reportPath + " was saved.";
}

std::string reportFailedText(const std::string& reportPath, const std::string& reason)
{
    return "The report file could not be written completely:\n" + reportPath + "\n" + reason;
}

}  // namespace texts
