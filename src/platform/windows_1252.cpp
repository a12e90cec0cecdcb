#include "platform/windows_1252.h"

#include "platform/utf8_append.h"

namespace platform {

namespace {

// 0x80 to 0x9F; the rest of the code page is ISO 8859-1, byte for character.
// From the Unicode Consortium's mapping table (MAPPINGS/VENDORS/MICSFT/WINDOWS/CP1252.TXT);
// the zeros are the undefined bytes.
constexpr char32_t kFrom80[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

std::optional<char32_t> windows1252Character(unsigned char byte)
{
    if (isUndefinedInWindows1252(byte))
        return std::nullopt;
    if (byte < 0x80 || byte >= 0xA0)
        return static_cast<char32_t>(byte);
    return kFrom80[byte - 0x80];
}

TextDecoder::Result decodeWindows1252(std::string_view bytes, std::string& out)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::optional<char32_t> c = windows1252Character(static_cast<unsigned char>(bytes[i]));
        if (!c)
            return {i, TextDecoder::Stop::Invalid};
        appendUtf8(*c, out);
    }
    return {bytes.size(), TextDecoder::Stop::End};
}

}  // namespace platform
