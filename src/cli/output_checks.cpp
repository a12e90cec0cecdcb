/*
 * Makes a command's paths absolute and finds the first reason against its outputs, trying input
 * clashes, then shared files, then write access, so a clash on a later output is reported ahead of
 * a missing permission on an earlier one.
 */
#include "cli/output_checks.h"

#include <filesystem>
#include <system_error>

#include "engine/data_stage.h"
#include "platform/file_access.h"
#include "platform/filesystem_path.h"
#include "platform/same_file.h"

namespace cli {

std::string absolutePath(const std::string& path)
{
    // With an error code `absolute` reports a failure instead of throwing, and the path as given
    // is then normalised in its place.
    std::error_code ec;
    const std::filesystem::path given = platform::filesystemPath(path);
    const std::filesystem::path absolute = std::filesystem::absolute(given, ec);
    return platform::utf8Text((ec ? given : absolute).lexically_normal());
}

std::optional<OutputProblem> refuseOutputs(const std::string& input, const std::vector<NamedOutput>& outputs)
{
    using Kind = OutputProblem::Kind;
    for (const NamedOutput& o : outputs)
        if (engine::isSameFile(input, o.path))
            return OutputProblem{Kind::sameAsInput, o.what, o.path, {}, {}, {}};
    // Each pair is compared once and the later output is the one refused: report and draws in one
    // file give `what` draws and `other` report.
    for (std::size_t i = 0; i < outputs.size(); ++i)
        for (std::size_t j = i + 1; j < outputs.size(); ++j)
            if (platform::writeOneFile(outputs[i].path, outputs[j].path))
                return OutputProblem{Kind::sameAsOtherOutput, outputs[j].what, outputs[j].path, outputs[i].what,
                                     {}, outputs[i].path};
    for (const NamedOutput& o : outputs)
        if (auto problem = platform::whyCannotWrite(o.path, platform::Replacement::throughCopy)) {
            const Kind kind = platform::holdsAFile(o.path) ? Kind::cannotReplace : Kind::cannotCreate;
            return OutputProblem{kind, o.what, o.path, {}, problem, {}};
        }
    return std::nullopt;
}

}  // namespace cli
