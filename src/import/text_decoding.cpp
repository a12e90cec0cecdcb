#include "import/text_decoding.h"

#include <filesystem>

#include "import/decimal_text.h"
#include "platform/text_file.h"

namespace import {

Imported<std::string> readTextAsUtf8(const std::string& path)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxTextFileBytes)
        return ImportProblem{path + ": the file is larger than "
                             + decimalText(static_cast<std::int64_t>(kMaxTextFileBytes / (1024 * 1024)))
                             + " MB; this is not a questionnaire's data table."};
    platform::TextLineReader reader;
    std::string error;
    if (!reader.open(path, error))
        return ImportProblem{path + ": the file cannot be opened: " + error};
    std::string text;
    while (auto line = reader.readLine()) {
        text += *line;
        text.push_back('\n');
    }
    if (!reader.error().empty())
        return ImportProblem{path + ": line " + decimalText(reader.errorLine()) + " cannot be read as "
                             + platform::userName(reader.encoding()) + ": " + reader.errorReason()};
    return text;
}

}  // namespace import
