/*
 * Reads a delimited file into one UTF-8 string. The encoding is detected first, a user's choice
 * may then replace it, and the reader decodes line by line. Size, opening and decoding failures
 * come back as an ImportProblem, never as partial text.
 */
#include "import/text_decoding.h"

#include <algorithm>
#include <filesystem>

#include "import/decimal_text.h"
#include "platform/filesystem_path.h"
#include "platform/text_line_reader.h"

namespace import {

namespace {

// Changes only A to Z, whatever the locale; bytes of multi-byte characters pass through.
std::string lowered(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c); });
    return out;
}

// The default also catches TextChoice::guess, so the caller must rule that out first.
platform::TextEncoding chosenEncoding(TextChoice choice)
{
    switch (choice) {
    case TextChoice::utf8: return platform::TextEncoding::Utf8;
    case TextChoice::windows1252: return platform::TextEncoding::Windows1252;
    default: return platform::TextEncoding::ShiftJis;
    }
}

}  // namespace

std::optional<TextChoice> textChoiceNamed(std::string_view name)
{
    const std::string n = lowered(name);
    if (n == "utf-8" || n == "utf8")
        return TextChoice::utf8;
    if (n == "shift-jis" || n == "shift_jis" || n == "sjis" || n == "cp932")
        return TextChoice::shiftJis;
    if (n == "windows-1252" || n == "cp1252")
        return TextChoice::windows1252;
    return std::nullopt;
}

Imported<std::string> readTextAsUtf8(const std::string& path, TextChoice choice)
{
    std::error_code ec;
    // With an error code, a size that cannot be had does not throw or end the read; the count kept
    // while reading still bounds the text.
    const std::uintmax_t size = std::filesystem::file_size(platform::filesystemPath(path), ec);
    const ImportProblem tooLarge{path, problem::FileTooLarge{kMaxTextFileBytes}};
    if (!ec && size > kMaxTextFileBytes)
        return tooLarge;
    auto detected = platform::detectFileEncoding(path, platform::LegacyGuess::shiftJisOrWestern);
    if (auto* problem = std::get_if<platform::FileProblem>(&detected))
        return ImportProblem{path, problem::CannotOpen{*problem}};
    platform::TextEncoding encoding = std::get<platform::TextEncoding>(detected);
    // A mark says what the file is; the choice replaces only the guess
    // between the encodings without one.
    const bool guessed = platform::markLength(encoding) == 0 && !platform::isRefused(encoding);
    // A file with a UTF-8 mark stays UTF-8 even if windows1252 was chosen, and a refused encoding
    // is not replaced either.
    if (guessed && choice != TextChoice::guess)
        encoding = chosenEncoding(choice);

    // A line may hold several fields of the longest kind; the file's own
    // limit bounds it (and a device or pipe, whose size is not known).
    platform::TextLineReader reader(kMaxTextFileBytes);
    if (const std::optional<platform::FileProblem> problem = reader.open(path, encoding))
        return ImportProblem{path, problem::CannotOpen{*problem}};
    std::string text;
    while (auto line = reader.readLine()) {
        text += *line;
        text.push_back('\n');
        // Counts decoded bytes, which can outnumber the file's: an accented letter of one byte in
        // Windows-1252 takes two in UTF-8. Hence twice the file limit, 512 MiB.
        if (text.size() > 2 * kMaxTextFileBytes)
            return tooLarge;
    }
    // The loop ends in the same way at the end of the text and on a failure, so this must be asked
    // before the text is returned. The last field records that the encoding was only guessed, with
    // no mark and no choice behind it.
    if (const std::optional<platform::FileProblem>& problem = reader.problem())
        return ImportProblem{path, problem::LineNotDecodable{platform::userName(reader.encoding()), *problem,
                                                             guessed && choice == TextChoice::guess}};
    return text;
}

}  // namespace import
