/*
 * Checks how bytes are classified as a text encoding, both from one complete buffer and from a
 * detector fed one byte at a time. A single table pairs byte strings with the expected encoding,
 * and each row goes through both paths, which have to agree. Small helpers widen ASCII text to
 * build the UTF-16 and UTF-32 rows. A second test pins the names, mark lengths and refusal answers
 * for a few encodings.
 */
#include "platform/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::TextEncoding;

// A zero high byte follows each character, so "/" becomes 2F 00. This holds for ASCII input only,
// and no mark is added.
std::string utf16le(const std::string& ascii)
{
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

std::string utf16be(const std::string& ascii)
{
    std::string out;
    for (char c : ascii) {
        out += '\0';
        out += c;
    }
    return out;
}

// The three zeros are built by count, because a "\0\0\0" literal would convert to an empty string.
std::string utf32le(const std::string& ascii)
{
    std::string out;
    for (char c : ascii)
        out += std::string(1, c) + std::string(3, '\0');
    return out;
}

TextEncoding whole(const std::string& bytes)
{
    return platform::detectTextEncoding(
        {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
}

// The same bytes fed one at a time: the decision cannot depend on where the
// reader's chunks end.
TextEncoding byteByByte(const std::string& bytes)
{
    platform::EncodingDetector detector;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // The address is that of a local which ends with this pass, so an unfinished sequence has
        // to be carried in the detector's own state between calls.
        detector.feed({&b, 1});
    }
    // Only here is the end of the input known: a trailing E7 94 could still become a valid
    // character until no more bytes come.
    return detector.result();
}

TEST(DetectTextEncoding, MarkThenUtf8WithMultiByteSequencesThenShiftJis)
{
    const std::string data = "/\r\n3 3\r\n/\r\nid a b\r\n/\r\n1 1 2\r\n/\r\n";
    // A mark outweighs what follows it: EF BB BF FF stays Utf8Mark although FF is never valid
    // UTF-8. FF FE 00 00 also begins with the UTF-16LE mark, so the longer mark has to win.
    // Without marks, half the bytes of the UTF-16 rows are zero, while the last row has one zero
    // in 65 bytes and remains ShiftJis.
    const struct {
        const char* name;
        std::string bytes;
        TextEncoding expected;
    } rows[] = {
        {"empty", "", TextEncoding::ShiftJis},
        {"ASCII only", data, TextEncoding::ShiftJis},
        {"UTF-8 names, no mark", "/\n3 3\n/\nid \xE7\x94\x98\xE3\x81\x95 \xE5\x80\xA4\xE6\xAE\xB5\n" + data,
         TextEncoding::Utf8},
        {"UTF-8 4-byte character", "\xF0\x9F\x98\x80" + data, TextEncoding::Utf8},
        {"UTF-8 highest code point", "\xF4\x8F\xBF\xBF", TextEncoding::Utf8},
        // 甘さ 値段 in code page 932: no valid UTF-8.
        {"Shift-JIS names", "id \x8a\xc3\x82\xb3 \x92l\x92i\n" + data, TextEncoding::ShiftJis},
        {"half-width katakana", "\xB1\xB2\xB3", TextEncoding::ShiftJis},
        {"UTF-8 then one stray byte", "\xE7\x94\x98 \xFF", TextEncoding::ShiftJis},
        {"overlong slash", "\xC0\xAF", TextEncoding::ShiftJis},
        {"overlong three bytes", "\xE0\x80\xAF", TextEncoding::ShiftJis},
        {"surrogate", "\xED\xA0\x80", TextEncoding::ShiftJis},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", TextEncoding::ShiftJis},
        {"cut at the end", "\xE7\x94\x98\xE7\x94", TextEncoding::ShiftJis},
        {"lone continuation", "a\x80z", TextEncoding::ShiftJis},
        {"UTF-8 mark", "\xEF\xBB\xBF" + data, TextEncoding::Utf8Mark},
        {"UTF-8 mark, invalid after it", "\xEF\xBB\xBF\xFF", TextEncoding::Utf8Mark},
        {"UTF-16LE mark", "\xFF\xFE" + utf16le(data), TextEncoding::Utf16LeMark},
        {"UTF-16BE mark", "\xFE\xFF" + utf16be(data), TextEncoding::Utf16BeMark},
        {"UTF-32LE mark", std::string("\xFF\xFE\0\0", 4) + utf32le(data), TextEncoding::Utf32LeMark},
        {"UTF-32BE mark", std::string("\0\0\xFE\xFF", 4), TextEncoding::Utf32BeMark},
        {"UTF-16LE, no mark", utf16le(data), TextEncoding::Unmarked16Le},
        {"UTF-16BE, no mark", utf16be(data), TextEncoding::Unmarked16Be},
        {"UTF-32LE, no mark", utf32le(data), TextEncoding::Unmarked32Le},
        {"a few zero bytes in text", data + std::string(1, '\0') + data, TextEncoding::ShiftJis},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(whole(r.bytes), r.expected) << r.name;
        EXPECT_EQ(byteByByte(r.bytes), r.expected) << r.name << ", byte by byte";
    }
}

TEST(DetectTextEncoding, NamesAndMarks)
{
    EXPECT_EQ(platform::userName(TextEncoding::Unmarked16Le), "UTF-16 (little-endian)");
    EXPECT_EQ(platform::userName(TextEncoding::Utf8), "UTF-8");
    EXPECT_EQ(platform::userName(TextEncoding::ShiftJis), "Shift-JIS");
    // The mark is EF BB BF, three bytes; unmarked UTF-8 gives 0, as there is nothing to skip.
    EXPECT_EQ(platform::markLength(TextEncoding::Utf8Mark), 3u);
    EXPECT_EQ(platform::markLength(TextEncoding::Utf8), 0u);
    EXPECT_TRUE(platform::isRefused(TextEncoding::Unmarked32Be));
    EXPECT_FALSE(platform::isRefused(TextEncoding::Utf16LeMark));
    // EXPECT_STREQ compares the characters; EXPECT_EQ on C strings would compare pointers.
    EXPECT_STREQ(platform::iconvName(TextEncoding::ShiftJis), "CP932");
}

}  // namespace
