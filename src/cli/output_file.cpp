#include "cli/output_file.h"

#include "platform/replacing_file.h"

namespace cli {

std::optional<platform::FileProblem> writeWholeFile(const std::string& path, const std::string& bytes)
{
    auto created = platform::ReplacingFile::create(path, platform::Replacement::throughCopy);
    if (auto* problem = std::get_if<platform::FileProblem>(&created))
        return *problem;
    platform::ReplacingFile& file = std::get<platform::ReplacingFile>(created);
    if (auto problem = file.writeAll(bytes.data(), bytes.size()))
        return problem;
    return file.commit();
}

}  // namespace cli
