// Code page 1252 (Windows' Western European), decoded by a table of our own
// rather than by the host's converter, so that every host reads the same
// characters: iconv and Windows differ on the five bytes the code page
// leaves undefined (81, 8D, 8F, 90, 9D), which are refused here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/text_codec.h"

namespace platform {

// The five bytes the code page leaves undefined.
constexpr bool isUndefinedInWindows1252(unsigned char byte)
{
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

// The character a byte stands for; nothing for one of the undefined bytes.
std::optional<char32_t> windows1252Character(unsigned char byte);

// Appends the UTF-8 text of `bytes` up to the first undefined byte.
TextDecoder::Result decodeWindows1252(std::string_view bytes, std::string& out);

}  // namespace platform
