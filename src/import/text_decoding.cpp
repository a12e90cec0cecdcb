/*
 * Refuses an oversized file by its size on disk, then joins the decoded lines into one string;
 * each failure becomes an ImportProblem that begins with the path.
 */
#include "import/text_decoding.h"

#include <filesystem>

#include "import/decimal_text.h"
#include "platform/text_line_reader.h"

namespace import {

Imported<std::string> readTextAsUtf8(const std::string& path)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // When the size cannot be obtained, the check is passed over and opening the file decides.
    if (!ec && size > kMaxTextFileBytes)
        return ImportProblem{path + ": the file is larger than "
                             + decimalText(static_cast<std::int64_t>(kMaxTextFileBytes / (1024 * 1024)))
                             + " MB; this is not a questionnaire's data table."};
    platform::TextLineReader reader;
    if (const std::optional<platform::FileProblem> problem = reader.open(path))
        return ImportProblem{path + ": the file cannot be opened: " + problem->reason};
    std::string text;
    while (auto line = reader.readLine()) {
        text += *line;
        text.push_back('\n');
    }
    // The loop also ends when a line cannot be read, so this check keeps partial text from being
    // returned.
    if (const std::optional<platform::FileProblem>& problem = reader.problem())
        return ImportProblem{path + ": line " + decimalText(problem->line) + " cannot be read as "
                             + platform::userName(reader.encoding()) + ": " + problem->reason};
    return text;
}

}  // namespace import
