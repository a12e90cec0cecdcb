// The extension module under the polychoric_bayes package: one pair and a
// matrix from columns the package has already taken apart (name, numbers
// with NaN for a missing answer, texts where a cell is text, value labels).
// The engine runs on a thread of its own with the GIL released; this thread
// polls for Ctrl-C, which stops the run within a cell group of its chains.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "bindings/pair_json.h"
#include "texts/summary_json.h"
#include "bindings/polled_run.h"
#include "bindings/table_cells.h"
#include "engine/method.h"
#include "matrix/matrix_files.h"
#include "matrix/table_analysis.h"
#include "sampler/main_stage.h"
#include "texts/import_text.h"
#include "texts/joint_text.h"

namespace py = pybind11;

namespace {

// An absent seed is handed on as an empty optional, so choosing one is left to the engine.
engine::PairRunOptions pairOptions(engine::Method method, bool draws, std::optional<std::uint32_t> seed)
{
    engine::PairRunOptions options;
    options.method = method;
    options.keepDraws = draws;
    options.settings.seed = seed;
    return options;
}

#ifndef POLYCHORIC_VERSION
// This must be a string literal, because matrixOf() and jointMatrixOf() join it to the program's
// name by placing the two literals side by side.
#define POLYCHORIC_VERSION "unknown"
#endif

// (name, numbers, texts or None, [(value, label), ...])
using ColumnIn = std::tuple<std::string, py::array_t<double, py::array::c_style | py::array::forcecast>,
                            std::optional<std::vector<std::optional<std::string>>>,
                            std::vector<std::pair<double, std::string>>>;

import::RawTable tableOf(const std::string& path, const std::vector<ColumnIn>& columns)
{
    import::RawTable table;
    table.path = path;
    for (const auto& [name, numbers, texts, labels] : columns) {
        import::RawColumn col;
        col.name = name;
        // unchecked<1>() throws if the array does not have exactly one dimension. After that the
        // elements are read without a bounds check, so the loop must stay below shape(0).
        const auto values = numbers.unchecked<1>();
        const auto rows = static_cast<std::size_t>(values.shape(0));
        // The loop indexes texts by the row of the numbers, so a shorter list would be read past
        // its end.
        if (texts && texts->size() != rows)
            throw std::invalid_argument("polychoric_bayes: a column's texts and numbers differ in length");
        for (std::size_t r = 0; r < rows; ++r) {
            // The choice is made cell by cell: a text wins over the number in the same row, and
            // None falls back to the number, where NaN stands for a missing answer. With numbers
            // [1, NaN] and texts [None, "x"] the cells are the number 1 and the text "x".
            if (texts && (*texts)[r])
                col.cells.push_back(bindings::textCell(*(*texts)[r]));
            else
                col.cells.push_back(bindings::numberCell(values(static_cast<py::ssize_t>(r))));
        }
        for (const auto& [value, label] : labels)
            col.labels.push_back({value, label});
        // Comparing with the first column is enough, since each later column has passed the same
        // test before it was added.
        if (!table.columns.empty() && table.columns.front().cells.size() != col.cells.size())
            throw py::value_error(path + ": the columns differ in length.");
        // Set again for each column, to the same number each time because of the check above.
        table.rows = static_cast<std::int64_t>(col.cells.size());
        table.columns.push_back(std::move(col));
    }
    return table;
}

// Called while runReleased() has given up the GIL, so it must take the GIL back before it touches
// Python. A result other than zero means that a signal handler raised; the exception stays set for
// runReleased() to throw on.
bool interruptedByUser()
{
    py::gil_scoped_acquire gil;
    return PyErr_CheckSignals() != 0;
}

// Runs `work` with the GIL released; a Ctrl-C comes back as KeyboardInterrupt.
template <class Work>
void runReleased(Work&& work)
{
    // Declared outside the block so that it outlives the release. The block must end before the
    // throw below, because error_already_set fetches the pending Python exception and needs the
    // GIL for that.
    bindings::PollEnd end;
    {
        py::gil_scoped_release release;
        // The empty function is the progress step: Python callers are shown none.
        end = bindings::pollWhileRunning(std::forward<Work>(work), interruptedByUser, [] {});
    }
    // PyErr_CheckSignals has set the KeyboardInterrupt (or the handler's own exception).
    if (end == bindings::PollEnd::interrupted)
        throw py::error_already_set();
}

// Returns the record as JSON text together with the draws, a (chain, draw) array or None. A
// refused import becomes a ValueError with its message.
py::tuple pair(const std::string& path, const std::vector<ColumnIn>& columns, const std::string& methodName,
               bool keepDraws, std::optional<std::uint32_t> seed)
{
    // The Python side has checked the name against what the engine offers.
    const engine::Method method = engine::methodNamed(methodName).value();
    // The columns are copied into a plain C++ table while the GIL is still held, so the work below
    // reads no Python object.
    const import::RawTable table = tableOf(path, columns);
    // Starts as a problem, so a result that was never assigned could not pass for a record. It is
    // read only after runReleased() returns; an interrupt leaves by exception before that.
    std::variant<engine::PairRecord, import::ImportProblem> result = import::ImportProblem{};
    // The work captures this frame's variables by reference, so it must have ended before the
    // frame is left.
    runReleased([&](std::stop_token stop) {
        result = matrix::analyseColumnPair(table, pairOptions(method, keepDraws, seed), stop);
    });
    if (auto* problem = std::get_if<import::ImportProblem>(&result))
        throw py::value_error(texts::importProblemText(*problem));
    const engine::PairRecord& record = std::get<engine::PairRecord>(result);
    py::object draws = py::none();
    // A run that ended in another way than completed gives None, even when draws were asked for.
    if (keepDraws && record.end == engine::PairEnd::completed && !record.chains.empty()) {
        const auto chains = static_cast<py::ssize_t>(record.chains.size());
        // The first chain sets the length for all, and the loop reads that many states from each,
        // so the chains must be equally long.
        const auto length = static_cast<py::ssize_t>(record.chains.front().states.size());
        py::array_t<double> a({chains, length});
        auto out = a.mutable_unchecked<2>();
        for (py::ssize_t c = 0; c < chains; ++c)
            for (py::ssize_t i = 0; i < length; ++i)
                out(c, i) = record.chains[static_cast<std::size_t>(c)].states[static_cast<std::size_t>(i)];
        draws = std::move(a);
    }
    return py::make_tuple(texts::pairJson(record), draws);
}

// Returns only JSON text, which is why the draws are switched off in the settings. Refusals become
// a ValueError, as in pair().
std::string matrixOf(const std::string& path, const std::vector<ColumnIn>& columns,
                     const std::vector<std::string>& items, int jobs, std::optional<std::uint32_t> seed,
                     const std::string& methodName)
{
    // The Python side has checked the name against what the engine offers.
    const engine::Method method = engine::methodNamed(methodName).value();
    const import::RawTable table = tableOf(path, columns);
    std::variant<matrix::TableAnalysis, import::ImportProblem> result = import::ImportProblem{};
    runReleased([&](std::stop_token stop) {
        matrix::MatrixSettings settings;
        settings.jobs = jobs;
        settings.keepDraws = false;
        settings.seed = seed;
        settings.method = method;
        // The empty braces leave out the progress callback.
        result = matrix::analyseTable(table, items, settings, stop, {}, matrix::NamedUnusable::refuse);
    });
    if (auto* problem = std::get_if<import::ImportProblem>(&result))
        throw py::value_error(texts::importProblemText(*problem));
    return bindings::matrixJson(std::get<matrix::TableAnalysis>(result), "polychoric-bayes " POLYCHORIC_VERSION,
                                jobs, seed, method);
}

// The joint model's run of the chosen items; warmup and sweeps are the
// chains' lengths, the command line's defaults where the caller gives none.
py::tuple jointMatrixOf(const std::string& path, const std::vector<ColumnIn>& columns,
                        const std::vector<std::string>& items, int jobs, std::optional<std::uint32_t> seed,
                        std::optional<std::int32_t> warmup, std::optional<std::int32_t> sweeps, bool keepDraws)
{
    const import::RawTable table = tableOf(path, columns);
    // There are three outcomes: an analysis, a problem with the import, or a refusal by the joint
    // model. Both kinds of failure are raised as ValueError below, and they must be ruled out
    // before the analysis is taken from the variant.
    std::variant<matrix::JointTableAnalysis, import::ImportProblem, matrix::JointRefusal> result =
        import::ImportProblem{};
    runReleased([&](std::stop_token stop) {
        // Starts from the defaults and replaces just what the caller gave, so warmup can be set
        // while sweeps keeps its default.
        joint::JointSettings settings = matrix::defaultJointSettings();
        settings.warmup = warmup.value_or(settings.warmup);
        settings.kept = sweeps.value_or(settings.kept);
        settings.jobs = jobs;
        settings.seed = seed;
        result = matrix::analyseTableJointly(table, items, settings, stop, matrix::NamedUnusable::refuse);
    });
    if (auto* problem = std::get_if<import::ImportProblem>(&result))
        throw py::value_error(texts::importProblemText(*problem));
    if (auto* refusal = std::get_if<matrix::JointRefusal>(&result))
        throw py::value_error(texts::jointRefusalText(refusal->file, refusal->why));
    const auto& analysis = std::get<matrix::JointTableAnalysis>(result);
    // Shaped (chain, sweep, element), the elements in the pairs' order.
    py::object draws = py::none();
    const std::vector<joint::JointChain>& chains = analysis.run.chains.chains;
    if (keepDraws && !chains.empty()) {
        const auto elements = static_cast<py::ssize_t>(analysis.run.run.pairs.size());
        // rho is one flat run of sweeps times elements, so dividing by the elements gives the
        // sweeps: 3000 values for 3 pairs are 1000 sweeps. The test avoids a division by zero when
        // there are no pairs.
        const py::ssize_t kept = elements > 0 ? static_cast<py::ssize_t>(chains.front().rho.size()) / elements : 0;
        py::array_t<double> a({static_cast<py::ssize_t>(chains.size()), kept, elements});
        double* out = a.mutable_data();
        // The array is in C order with the chain as its slowest index, and rho already runs sweep
        // by sweep, so the chains can be copied one after another. This relies on each chain's rho
        // being as long as the first one's.
        for (const joint::JointChain& chain : chains)
            out = std::copy(chain.rho.begin(), chain.rho.end(), out);
        draws = std::move(a);
    }
    return py::make_tuple(
        bindings::jointMatrixJson(analysis, "polychoric-bayes " POLYCHORIC_VERSION, jobs, seed), draws);
}

}  // namespace

// The name _engine must match the file name of the built extension, or Python cannot import it.
PYBIND11_MODULE(_engine, m)
{
    m.doc() = "The polychoric-bayes engine: one pair and a matrix from in-memory columns.";
    // Each py::arg names the C++ parameter in the same position, so the two lists must be changed
    // together. The names are also the keywords that Python callers use.
    m.def("pair", &pair, py::arg("path"), py::arg("columns"), py::arg("method"), py::arg("keep_draws"),
          py::arg("seed"));
    m.def("matrix", &matrixOf, py::arg("path"), py::arg("columns"), py::arg("items"), py::arg("jobs"),
          py::arg("seed"), py::arg("method"));
    m.def("joint_matrix", &jointMatrixOf, py::arg("path"), py::arg("columns"), py::arg("items"), py::arg("jobs"),
          py::arg("seed"), py::arg("warmup"), py::arg("sweeps"), py::arg("keep_draws"));
    // Read from the same defaults that jointMatrixOf() falls back on, so the published numbers are
    // those of a run without explicit lengths.
    m.attr("default_warmup") = matrix::defaultJointSettings().warmup;
    m.attr("default_sweeps") = matrix::defaultJointSettings().kept;
    m.attr("version") = POLYCHORIC_VERSION;
    m.attr("chains") = MyMCMC::kMainChains;
    m.attr("pair_columns") = matrix::pairColumns();
}
