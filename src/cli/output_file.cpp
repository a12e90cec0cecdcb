/*
 * Passes a file's text piece by piece to a replacing file and commits it only if no failure is
 * left standing.
 */
#include "cli/output_file.h"

#include "platform/replacing_file.h"

namespace cli {

std::optional<platform::FileProblem> writeWholeFile(const std::string& path, const PieceWriter& write)
{
    auto created = platform::ReplacingFile::create(path, platform::Replacement::throughCopy);
    if (auto* problem = std::get_if<platform::FileProblem>(&created))
        return *problem;
    platform::ReplacingFile& file = std::get<platform::ReplacingFile>(created);
    std::optional<platform::FileProblem> failed;
    // `failed` holds the latest piece's result, so `write` must stop at the first false: a later
    // piece that succeeded would clear the failure and let the commit run.
    write([&](std::string_view piece) {
        failed = file.writeAll(piece.data(), piece.size());
        return !failed;
    });
    if (failed)
        return failed;  // the file is discarded with it
    return file.commit();
}

std::optional<platform::FileProblem> writeWholeFile(const std::string& path, const std::string& bytes)
{
    return writeWholeFile(path, PieceWriter([&bytes](const auto& sink) { return sink(bytes); }));
}

}  // namespace cli
