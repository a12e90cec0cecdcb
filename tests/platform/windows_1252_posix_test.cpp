// Our table for code page 1252 against the system's converter (glibc's
// iconv), byte for byte: the same characters, the same undefined bytes.
#include "platform/windows_1252.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <optional>
#include <string>

namespace {

// Each call opens its own converter, so no state carries over between bytes. A failed iconv_open
// also gives nullopt, which the test reads as "undefined": without the converter it would expect
// Invalid even for 'A'.
std::optional<std::string> iconvDecoded(unsigned char byte)
{
    iconv_t cd = iconv_open("UTF-8", "CP1252");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    char in[1] = {static_cast<char>(byte)};
    char out[8];
    char* ip = in;
    char* op = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    const std::size_t rc = iconv(cd, &ip, &inLeft, &op, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1))
        return std::nullopt;
    // iconv moves op past what it wrote, so op - out is the length: 3 for byte 0x80, the euro sign
    // E2 82 AC.
    return std::string(out, static_cast<std::size_t>(op - out));
}

TEST(Windows1252, EveryByteDecodesAsGlibcDecodesIt)
{
    for (int b = 0; b < 256; ++b) {
        const std::optional<std::string> expected = iconvDecoded(static_cast<unsigned char>(b));
        std::string ours;
        const char byte = static_cast<char>(b);
        // The explicit length of 1 lets byte 0 be decoded like the others instead of ending the
        // text.
        const auto r = platform::decodeWindows1252(std::string_view(&byte, 1), ours);
        if (expected) {
            EXPECT_EQ(r.stop, platform::TextDecoder::Stop::End) << b;
            EXPECT_EQ(ours, *expected) << b;
        } else {
            EXPECT_EQ(r.stop, platform::TextDecoder::Stop::Invalid) << b;
            EXPECT_EQ(r.consumed, 0u) << b;
        }
    }
}

}  // namespace
