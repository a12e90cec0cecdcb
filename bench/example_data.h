// Example files through the data stage as the program runs it, once per file
// and process, with the report head written to a scratch file removed after.
// Plain C++, so that benchmarks without Qt use it too.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <variant>

#include "engine/data_set.h"
#include "engine/data_stage.h"
#include "engine/input_file.h"
#include "platform/report_writer.h"

inline const engine::DataSet& exampleData(const std::string& file)
{
    static std::map<std::string, engine::DataSet> cache;
    if (auto found = cache.find(file); found != cache.end())
        return found->second;
    const std::string path = std::string(POLYCHORIC_EXAMPLES_DIR) + "/" + file;
    auto first = engine::readFirstPass(path);
    if (!std::holds_alternative<engine::InputHeader>(first))
        throw std::runtime_error("cannot read " + path);
    const auto head = std::filesystem::temp_directory_path() /
                      ("polychoric_bench_head_" + std::to_string(getpid()) + ".txt");
    platform::ReportWriter report;
    engine::SecondPass fin;
    if (report.create(head.string()))
        throw std::runtime_error("cannot create " + head.string());
    if (fin.open(path, std::get<engine::InputHeader>(first).encoding))
        throw std::runtime_error("cannot open " + path);
    engine::writeReportStart(report, path);
    engine::DataStageOutcome out = engine::runDataStage(std::get<engine::InputHeader>(first), fin, report);
    report.close();
    std::filesystem::remove(head);
    if (out.end != engine::DataStageEnd::ready)
        throw std::runtime_error(file + " is not ready for estimation");
    return cache.emplace(file, std::move(out.data)).first->second;
}
