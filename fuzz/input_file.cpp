// Arbitrary bytes as an input data file: both reading passes and the data
// stage must end in a validated data set or a clear refusal, never a crash,
// a hang or memory beyond a bound proportional to the input.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>

#include "engine/data_stage.h"
#include "engine/input_file.h"
#include "platform/number_text.h"
#include "platform/report_writer.h"
#include "texts/input_text.h"
#include "texts/refusal_text.h"

#include "mem_file.h"

using fuzzsupport::MemFile;

namespace {

// Declared category counts cost report lines and memory in proportion to
// themselves, not to the input: the largest accepted counts are exercised by
// the fault tests, the fuzzer keeps to counts it can run thousands of times.
constexpr std::int32_t kMaxFuzzedCategories = 4096;

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const MemFile input("fuzz-input");
    static const MemFile report("fuzz-report");
    input.fill(data, size);

    auto first = engine::readFirstPass(input.path);
    if (auto* problem = std::get_if<engine::InputProblem>(&first)) {
        check(!texts::inputProblemText(*problem, platform::userSymbols()).empty(), "a problem without a text");
        check(!problem->line || *problem->line >= 1, "a line number below 1");
        return 0;
    }
    const engine::InputHeader header = std::get<engine::InputHeader>(first);
    // Every case is a line of its own, at least three fields and its line end.
    check(header.N >= 0 && static_cast<std::size_t>(header.N) * 6 <= size, "more cases than lines");
    if (engine::refuseDeclaredSizes(header))
        return 0;
    if (header.Kx > kMaxFuzzedCategories || header.Ky > kMaxFuzzedCategories)
        return 0;

    engine::SecondPass fin;
    check(!fin.open(input.path, header.encoding), "the second pass cannot open what the first pass read");
    platform::ReportWriter writer;
    check(!writer.create(report.path), "the report cannot be created");
    engine::writeReportStart(writer, input.path);
    const engine::DataStageOutcome outcome = engine::runDataStage(header, fin, writer);
    check(!writer.close(), "the report could not be written");
    const std::string text = report.contents();
    check(text.rfind("Input Data File = ", 0) == 0, "the report does not start with the input path");

    switch (outcome.end) {
    case engine::DataStageEnd::ready: {
        const engine::DataSet& d = outcome.data;
        check(d.N == header.N && d.N > 0, "a ready data set without its cases");
        check(d.X.size() == static_cast<std::size_t>(d.N) && d.Y.size() == d.X.size(), "code arrays");
        for (std::int32_t i = 0; i < d.N; ++i)
            check(d.X[i] >= 1 && d.X[i] <= d.Kx && d.Y[i] >= 1 && d.Y[i] <= d.Ky, "a code out of range");
        // The codes' correlation lies in [-1, 1] by its definition; the sums'
        // rounding must not carry it out (CalcCor limits it there).
        check(std::isfinite(d.r) && d.r >= -1.0 && d.r <= 1.0,
              "the correlation of the codes is not a finite number within [-1, 1]");
        check(d.Cx.size() == static_cast<std::size_t>(d.Kx - 1)
                  && d.Cy.size() == static_cast<std::size_t>(d.Ky - 1), "threshold counts");
        for (const auto* c : {&d.Cx, &d.Cy})
            for (std::size_t j = 0; j < c->size(); ++j)
                check(std::isfinite((*c)[j]) && (j == 0 || (*c)[j - 1] <= (*c)[j]), "thresholds");
        check(d.Kx >= 2 && d.Ky >= 2, "a variable with one category went through");
        check(text.find("\r\nCy[") != std::string::npos, "the report head ends early");
        break;
    }
    case engine::DataStageEnd::dataErrors:
        check(!outcome.refusal && !outcome.inputProblem, "a data error with another problem");
        check(text.find("\r\nData error.1\r\n") != std::string::npos, "data errors not listed");
        break;
    case engine::DataStageEnd::inputChanged:
        // The file cannot change here: both passes must agree.
        check(false, "the second pass disagrees with the first");
        break;
    case engine::DataStageEnd::cannotEstimate:
        check(outcome.refusal.has_value() != outcome.inputProblem.has_value(), "a refusal without one reason");
        if (outcome.refusal)
            check(!texts::refusalLine(*outcome.refusal, platform::userSymbols()).empty(), "a refusal without a text");
        break;
    }
    return 0;
}
