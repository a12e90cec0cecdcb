// The data stage of the analysis run without its windows: the checks made
// before anything is written, the second pass with the validation of the
// codes, the report head, the marginal proportions and the thresholds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/data_set.h"
#include "engine/estimation_refusal.h"
#include "engine/input_file.h"
#include "platform/report_writer.h"

namespace engine {

// More categories than this are refused before anything is written: the
// report lists a proportion per category, and every likelihood evaluation
// integrates Kx x Ky cells, so far larger tables would only fill the disk
// or never finish. Ordinal scales stay well below it.
inline constexpr std::int32_t maxCategories = 1000;

// Why the declared numbers of categories cannot be used (about the file as a
// whole), or nothing. Made after the first pass, so
// that a refusal writes nothing.
std::optional<InputProblem> refuseDeclaredSizes(const InputHeader& header);

// True when `reportPath` names the input file itself: the same text, or the
// same existing file through another name or a link.
bool isSameFile(const std::string& inputPath, const std::string& reportPath);

// The report's first two lines: the input path and an empty line.
void writeReportStart(platform::ReportWriter& report, const std::string& inputPath);

enum class DataStageEnd {
    ready,           // head written through the thresholds; the estimation may start
    dataErrors,      // codes out of range, listed in the report
    inputChanged,    // the second pass met a malformed file
    cannotEstimate,  // data the estimation cannot use; the reason ends the report
};

// When the stage ends with a problem (inputChanged, or cannotEstimate), the
// report lacks its last line: the run has the front end word the problem
// (RunFrontEnd::problemLine) and writes it to the report.
struct DataStageOutcome {
    DataStageEnd end = DataStageEnd::ready;
    std::optional<InputProblem> inputProblem;  // inputChanged, or the sizes refused
    std::optional<EstimationProblem> refusal;  // cannotEstimate by the data's numbers
    DataSet data;  // complete when end == ready
};

// Skips the markers, reads and checks the N codes, writes the head and
// the numbers that engine::examinePair (engine/pair_codes.h) makes of the
// codes, in that order; closes `fin` on every path. The
// report holds its first two lines already (writeReportStart).
DataStageOutcome runDataStage(const InputHeader& header, SecondPass& fin, platform::ReportWriter& report);

}  // namespace engine
