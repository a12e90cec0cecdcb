// Example files through the data stage as the program runs it, once per file
// and process, with the report head written into a scratch folder.
#pragma once

#include <QTemporaryDir>

#include <map>
#include <stdexcept>
#include <string>
#include <variant>

#include "engine/data_set.h"
#include "engine/data_stage.h"
#include "engine/input_file.h"
#include "platform/report_writer.h"

// The first request for a file runs the data stage and later ones return the stored set. The
// reference stays good until the process ends, because a std::map does not move its elements when
// others are added. The map has no lock of its own, so calls must not overlap.
inline const engine::DataSet& exampleData(const std::string& file)
{
    static std::map<std::string, engine::DataSet> cache;
    static QTemporaryDir dir;
    // A file that failed earlier is not found here: every throw below comes before the emplace, so
    // the next request tries it again from the start.
    if (auto found = cache.find(file); found != cache.end())
        return found->second;
    const std::string path = std::string(POLYCHORIC_EXAMPLES_DIR) + "/" + file;
    auto first = engine::readFirstPass(path);
    if (!std::holds_alternative<engine::InputHeader>(first))
        throw std::runtime_error("cannot read " + path);
    platform::ReportWriter report;
    engine::SecondPass fin;
    if (auto problem = report.create(dir.filePath("head.txt").toStdString()))
        throw std::runtime_error(problem->reason);
    if (auto problem = fin.open(path, std::get<engine::InputHeader>(first).encoding))
        throw std::runtime_error(problem->reason);
    // The report must be created and the second pass opened, with the encoding found by the first
    // pass, before these two calls use them.
    engine::writeReportStart(report, path);
    engine::DataStageOutcome out = engine::runDataStage(path, std::get<engine::InputHeader>(first), fin, report);
    report.close();
    if (out.end != engine::DataStageEnd::ready)
        throw std::runtime_error(file + " is not ready for estimation");
    return cache.emplace(file, std::move(out.data)).first->second;
}
