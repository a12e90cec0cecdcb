#include "import/text_decoding.h"

#include <fstream>
#include <iterator>

#include "import/decimal_text.h"
#include "platform/text_encoding.h"
#include "platform/text_file.h"

namespace import {

namespace {

bool hasByteOrderMark(std::string_view b)
{
    const auto u = [&b](std::size_t i) { return static_cast<unsigned char>(b[i]); };
    if (b.size() >= 3 && u(0) == 0xEF && u(1) == 0xBB && u(2) == 0xBF)
        return true;
    return b.size() >= 2 && ((u(0) == 0xFF && u(1) == 0xFE) || (u(0) == 0xFE && u(1) == 0xFF)
                             || (u(0) == 0x00 && u(1) == 0x00));
}

// CR LF and lone CR become LF, as the line reader ends lines.
std::string unifiedLineEnds(std::string_view b)
{
    std::string out;
    out.reserve(b.size());
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (b[i] == '\r') {
            out.push_back('\n');
            if (i + 1 < b.size() && b[i + 1] == '\n')
                ++i;
        } else {
            out.push_back(b[i]);
        }
    }
    return out;
}

Imported<std::string> throughLineReader(const std::string& path)
{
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
        return ImportProblem{path + ": line " + decimalText(reader.errorLine()) + " cannot be read: "
                             + reader.errorReason()
                             + " (the file was read as UTF-8 with or without a byte-order mark, "
                               "UTF-16 or UTF-32 with a mark, or Shift-JIS)."};
    return text;
}

}  // namespace

bool isValidUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t len;
        std::uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + len > s.size())
            return false;
        for (std::size_t k = 1; k < len; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
        const std::uint32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

Imported<std::string> readTextAsUtf8(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return ImportProblem{path + ": the file cannot be opened."};
    std::string bytes;
    char buf[65536];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        bytes.append(buf, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > kMaxTextFileBytes)
            return ImportProblem{path + ": the file is larger than "
                                 + decimalText(static_cast<std::int64_t>(kMaxTextFileBytes / (1024 * 1024)))
                                 + " MB; this is not a questionnaire's data table."};
    }
    if (in.bad())
        return ImportProblem{path + ": the file could not be read."};
    // The rule every reader of the user's text files shares; plain ASCII,
    // which that rule reads as Shift-JIS, is the same text either way.
    const platform::TextEncoding encoding = platform::detectTextEncoding(
        {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
    if (encoding == platform::TextEncoding::Utf8
        || (encoding == platform::TextEncoding::ShiftJis && !hasByteOrderMark(bytes) && isValidUtf8(bytes)))
        return unifiedLineEnds(bytes);
    return throughLineReader(path);
}

}  // namespace import
