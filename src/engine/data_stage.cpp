/*
 * Makes the second pass over the input, collecting the codes and writing the report head.
 * runDataStage checks the declared sizes, skips the markers, fills X and Y from N data lines and
 * gives them to examinePair, whose correlation, proportions and thresholds it then prints. Each
 * early end builds a fresh outcome, so partly read data is not handed on. The input is closed
 * before every return, and the problem's own line is left to the caller.
 */
#include "engine/data_stage.h"

#include <cmath>
#include <new>
#include <variant>
#include <vector>

#include "engine/pair_codes.h"
#include "platform/number_text.h"
#include "platform/same_file.h"

namespace engine {

namespace {

std::string integerText(std::int64_t value)
{
    return platform::formatInteger(value, platform::userSymbols());
}

std::string fixedText(double value)
{
    return platform::formatFixed(value, 5, platform::userSymbols());
}

// Width in characters, not bytes: the regional symbols may be multi-byte.
std::string padLeft(const std::string& text, std::size_t width)
{
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx; skipping them counts
    // characters. A text already at the width or beyond it comes back whole, not cut.
    std::size_t chars = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++chars;
    return chars >= width ? text : std::string(width - chars, ' ') + text;
}

// `which` is 0 for the first variable and 1 for the second. A single category passes here, since
// the limit is k < 1; runDataStage leaves that case to the refusal that examinePair may return.
std::optional<InputProblem> refuseCount(std::int32_t k, int which)
{
    if (k < 1)
        return InputProblem{std::nullopt, input::TooFewCategories{which, k}};
    if (k > maxCategories)
        return InputProblem{std::nullopt, input::TooManyCategories{which, k, maxCategories}};
    return std::nullopt;
}

// Case i is echoed when it is one of the first ten or of the last nine.
void writeEcho(platform::ReportWriter& report, const DataSet& d)
{
    // The index is printed from 0. With N = 100 the cases 0 to 9 and 91 to 99 appear; up to N = 19
    // the two ranges meet and every case is listed.
    for (std::int32_t i = 0; i < d.N; ++i) {
        if (!(i < 10 || i > d.N - 10))
            continue;
        report.writeLine(padLeft(integerText(i) + ": ", 7) + padLeft(integerText(d.X[i]), 5)
                         + padLeft(integerText(d.Y[i]), 5));
    }
}

void writeLines(platform::ReportWriter& report, const char* name, const std::vector<double>& v)
{
    for (std::size_t j = 0; j < v.size(); ++j)
        report.writeLine(std::string(name) + "[" + integerText(static_cast<std::int64_t>(j))
                         + "] = " + fixedText(v[j]));
}

// The report's last line is the refusal's, which the front end words and writes.
DataStageOutcome refused(EstimationProblem problem)
{
    DataStageOutcome out;
    out.end = DataStageEnd::cannotEstimate;
    out.refusal = std::move(problem);
    return out;
}

// The report's last line is the problem's, which the front end words and writes.
DataStageOutcome inputFault(DataStageEnd end, SecondPass& fin, InputProblem problem)
{
    fin.close();
    DataStageOutcome out;
    out.end = end;
    out.inputProblem = std::move(problem);
    return out;
}

}  // namespace

std::optional<InputProblem> refuseDeclaredSizes(const InputHeader& header)
{
    // When both counts are unusable, the first variable's problem is the one returned.
    if (auto problem = refuseCount(header.Kx, 0))
        return problem;
    return refuseCount(header.Ky, 1);
}

bool isSameFile(const std::string& inputPath, const std::string& reportPath)
{
    return platform::isSameFile(inputPath, reportPath);
}

void writeReportStart(platform::ReportWriter& report, const std::string& inputPath)
{
    report.writeLine("Input Data File = " + inputPath);
    report.writeLine("");
}

DataStageOutcome runDataStage(const InputHeader& header, SecondPass& fin, platform::ReportWriter& report)
{
    // Sizes that were never checked would size the counts below.
    if (auto problem = refuseDeclaredSizes(header))
        return inputFault(DataStageEnd::cannotEstimate, fin, std::move(*problem));
    if (auto problem = fin.skipMarkers())
        return inputFault(DataStageEnd::inputChanged, fin, std::move(*problem));

    DataStageOutcome out;
    DataSet& d = out.data;
    d.Kx = header.Kx;
    d.Ky = header.Ky;
    d.N = header.N;
    // N comes from the file's header, so running out of memory here is treated as a property of
    // the data: it ends as a refusal that names N, not as an exception.
    try {
        d.X.assign(static_cast<std::size_t>(d.N), 0);
        d.Y.assign(static_cast<std::size_t>(d.N), 0);
    } catch (const std::bad_alloc&) {
        fin.close();
        return refused({refusal::CasesDoNotFit{d.N}});
    }

    // A code out of range does not stop the reading. The loop goes on to the last case so that the
    // report lists every faulty line, numbered from 1, with its text as read; a malformed line, in
    // contrast, ends the stage at once.
    std::int32_t errors = 0;
    for (std::int32_t i = 0; i < d.N; ++i) {
        auto read = fin.readDataLine();
        if (auto* problem = std::get_if<InputProblem>(&read))
            return inputFault(DataStageEnd::inputChanged, fin, std::move(*problem));
        const DataLine& line = std::get<DataLine>(read);
        d.X[i] = line.x;
        d.Y[i] = line.y;
        if (d.X[i] < 1 || d.Y[i] < 1 || d.X[i] > d.Kx || d.Y[i] > d.Ky) {
            ++errors;
            report.writeLine("Data error." + integerText(errors));
            report.writeLine("             <" + line.text + ">");
        }
    }
    fin.close();
    // Must come before examinePair, because the later steps take codes to lie within 1..Kx and
    // 1..Ky.
    if (errors > 0) {
        DataStageOutcome faulty;
        faulty.end = DataStageEnd::dataErrors;
        return faulty;
    }

    d.firstName = header.firstName;
    d.secondName = header.secondName;
    // The codes are moved out, so d.X and d.Y are not usable until the next line puts the examined
    // data back. writeEcho reads both up to N and therefore has to follow that assignment.
    ExaminedPair examined = examinePair({d.Kx, d.Ky, std::move(d.X), std::move(d.Y), d.firstName, d.secondName});
    d = std::move(examined.data);
    report.writeLine("");
    report.writeLine("Kx = " + integerText(d.Kx));
    report.writeLine("Ky = " + integerText(d.Ky));
    report.writeLine("");
    report.writeLine("Variable Names... " + header.firstName + ", " + header.secondName);
    report.writeLine("");
    report.writeLine("Data...");
    writeEcho(report, d);
    report.writeLine("");
    report.writeLine("Correlation coefficient = " + fixedText(d.r));
    report.writeLine("");
    writeLines(report, "Cumx", d.cumx);
    report.writeLine("");
    writeLines(report, "Cumy", d.cumy);
    report.writeLine("");
    // Tested only now, so that a refused pair's report still shows the cases, correlation and
    // proportions that led to the refusal. Thresholds are printed for accepted pairs alone.
    if (examined.refusal)
        return refused(std::move(*examined.refusal));
    writeLines(report, "Cx", d.Cx);
    report.writeLine("");
    writeLines(report, "Cy", d.Cy);
    return out;
}

}  // namespace engine
