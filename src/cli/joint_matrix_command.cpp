/*
 * Runs the joint model for the chosen items and writes its files. The items and output paths are
 * checked before the sampling starts, so a refusal costs no computing time. The draws file is
 * written first and the three matrix files last, through the writer that takes the run's results
 * and a function adding the joint part to the JSON.
 */
#include "cli/joint_matrix_command.h"

#include "cli/matrix_outputs.h"
#include "cli/messages.h"
#include "cli/output_file.h"
#include "cli/run.h"
#include "matrix/joint_files.h"
#include "matrix/joint_matrix.h"
#include "import/decimal_text.h"
#include "texts/file_text.h"
#include "texts/joint_text.h"

namespace cli {

int runJointMatrixCommand(const std::string& input, const import::ItemSet& items, const MatrixRequest& request,
                          std::stop_token stop, ProgressDisplay& progress)
{
    // Shows the message and hands back the status, so that each early exit is one return
    // statement.
    const auto tell = [&](int status, const std::string& message) {
        progress.message(message);
        return status;
    };
    if (const auto refusal = matrix::jointRefusal(items))
        return tell(kRefused, texts::jointRefusalText(input, *refusal));
    std::vector<MatrixOutput> outputs = matrixOutputs(request.out);
    // The draws go in fourth place, index 3, which relies on matrixOutputs giving exactly three
    // entries.
    if (!request.draws.empty())
        outputs.push_back({"draws", absolutePath(request.draws)});
    if (auto problem = refuseOutputs(input, outputs))
        return tell(kRefused, outputProblemMessage(*problem));

    joint::JointSettings settings = matrix::defaultJointSettings();
    // A value not given on the command line keeps the model's default.
    settings.warmup = request.warmup.value_or(settings.warmup);
    settings.kept = request.sweeps.value_or(settings.kept);
    settings.jobs = request.jobs;
    settings.seed = request.seed;
    const std::size_t n = items.items.size();
    // n items have n(n-1)/2 pairs, so 4 items give 6 correlations.
    progress.note(countText(n) + " items, " + countText(n * (n - 1) / 2) + " correlations, "
                  + import::decimalText(items.rows) + " cases; the joint model: " + countText(settings.chains)
                  + " chains of " + countText(settings.warmup) + " warm-up and " + countText(settings.kept)
                  + " kept sweeps.");
    const matrix::JointMatrixRun run = matrix::runJointMatrix(items, settings, stop);
    // Tested before any writing, which is what makes the message true.
    if (run.run.cancelled)
        return tell(kInterrupted, "Stopped by the user; no file was written.");
    progress.note("The joint posterior took " + elapsedText(run.run.seconds) + ".");

    // If the draws cannot be written, the command ends here and the matrix files are not begun.
    if (!request.draws.empty())
        if (auto problem = writeWholeFile(outputs[3].path, matrix::jointDrawsCsv(items, run)))
            return tell(kRefused, outputFailedMessage(outputs[3].what, outputs[3].path, texts::fileProblemText(*problem)));
    // Drops the draws entry, already written, so that the matrix writer gets just its own three
    // files.
    outputs.resize(3);
    return writeMatrixOutputs(items, run.run, {programName(), input, request.jobs, 0, request.seed}, outputs, progress,
                              [&run](const std::string& json) { return matrix::jointJson(json, run); });
}

}  // namespace cli
