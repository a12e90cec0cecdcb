// Our table for code page 1252 against Windows' own (MultiByteToWideChar):
// the same character for every byte the code page defines. Windows gives the
// five undefined bytes C1 control characters; we refuse them, as glibc does.
#include "platform/windows_1252.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

TEST(Windows1252, EveryDefinedByteDecodesAsWindowsDecodesIt)
{
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        wchar_t wide[2] = {};
        ASSERT_EQ(MultiByteToWideChar(1252, 0, &byte, 1, wide, 2), 1) << b;
        const std::optional<char32_t> ours = platform::windows1252Character(static_cast<unsigned char>(b));
        const bool undefined = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
        if (undefined)
            EXPECT_FALSE(ours.has_value()) << b;
        else
            EXPECT_EQ(ours, std::optional<char32_t>(static_cast<char32_t>(wide[0]))) << b;
    }
}

}  // namespace
