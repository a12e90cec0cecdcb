#include "bindings/pair_json.h"

#include "matrix/joint_files.h"
#include "matrix/matrix_files.h"
#include "texts/diagnostics_text.h"

namespace bindings {

namespace {

// The warnings' words as the files have them: '.' and '-' everywhere.
matrix::WarningWords plainWords()
{
    return [](const diagnostics::Warning& w) { return texts::warningText(w, platform::RegionalSymbols{}); };
}

}  // namespace

std::string matrixJson(const matrix::TableAnalysis& a, const std::string& program, int jobs,
                       std::optional<std::uint32_t> seed, engine::Method method)
{
    return matrix::matrixJson(a.items, a.run, a.check, {program, a.items.path, jobs, 0, seed, method}, plainWords());
}

std::string jointMatrixJson(const matrix::JointTableAnalysis& a, const std::string& program, int jobs,
                            std::optional<std::uint32_t> seed)
{
    // As the command line records a joint run: its pairs' method is the chains'.
    return matrix::jointJson(
        matrix::matrixJson(a.items, a.run.run, a.check, {program, a.items.path, jobs, 0, seed}, plainWords()), a.run);
}

}  // namespace bindings
