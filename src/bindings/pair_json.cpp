#include "bindings/pair_json.h"

#include "matrix/matrix_files.h"
#include "texts/diagnostics_text.h"

namespace bindings {

std::string matrixJson(const matrix::TableAnalysis& a, const std::string& program, int jobs,
                       std::optional<std::uint32_t> seed, engine::Method method)
{
    const platform::RegionalSymbols plain;
    const matrix::WarningWords words = [&plain](const engine::diagnostics::Warning& w) {
        return texts::warningText(w, plain);
    };
    return matrix::matrixJson(a.items, a.run, a.check, {program, a.items.path, jobs, 0, seed, method}, words);
}

}  // namespace bindings
