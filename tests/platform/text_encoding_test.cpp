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

// A data table without a mark that is not UTF-8: Shift-JIS, or code page
// 1252 as Western Windows Excel saves "CSV". The pair file stays Shift-JIS.
TEST(DetectTextEncoding, DataTablesMayBeWindows1252)
{
    const struct {
        const char* name;
        std::string bytes;
        TextEncoding expected;
    } rows[] = {
        // é followed by a comma cannot be Shift-JIS (no trail byte below 0x40).
        {"café,", "name,caf\xE9,q\r\n1,2,3\r\n", TextEncoding::Windows1252},
        // Valid Shift-JIS bytes, but a lead byte (FC) or a half-width
        // katakana (DF) directly after a Latin letter.
        {"Müller", "M\xFCller,q\n1,2\n", TextEncoding::Windows1252},
        {"Straße", "Stra\xDF" "e,q\n1,2\n", TextEncoding::Windows1252},
        {"Größe", "Gr\xF6\xDF" "e,q\n1,2\n", TextEncoding::Windows1252},
        {"euro sign", "price \x80,q\n1,2\n", TextEncoding::Windows1252},
        {"curly quotes", "\x93yes\x94,q\n1,2\n", TextEncoding::Windows1252},
        // Japanese text: kanji after ASCII letters, half-width katakana
        // after digits and punctuation, at a field's start.
        {"kanji after letters", "Q1\x82\xCC\x89\xF1\x93\x9A,A\x8C\x5E\n1,2\n", TextEncoding::ShiftJis},
        {"half-width katakana", "\xC3\xDE\xB0\xC0,1\xB1\xB2\xB3\n1,2\n", TextEncoding::ShiftJis},
        {"Shift-JIS names", "id \x8a\xc3\x82\xb3 \x92l\x92i\n", TextEncoding::ShiftJis},
        // Ä at a field's start is also a half-width katakana: the rule keeps
        // Shift-JIS (the user can choose the encoding).
        {"Ärger alone", "\xC4rger,q\n1,2\n", TextEncoding::ShiftJis},
        // Neither: a byte that code page 1252 leaves undefined.
        {"undefined 1252 byte", "caf\xE9,\x81\n", TextEncoding::ShiftJis},
        {"ASCII only", "a,b\n1,2\n", TextEncoding::ShiftJis},
        {"UTF-8", "caf\xC3\xA9,q\n", TextEncoding::Utf8},
        {"UTF-8 mark", "\xEF\xBB\xBF" "caf\xE9", TextEncoding::Utf8Mark},
    };
    for (const auto& r : rows) {
        const auto* b = reinterpret_cast<const unsigned char*>(r.bytes.data());
        EXPECT_EQ(platform::detectTextEncoding({b, r.bytes.size()}, platform::LegacyGuess::shiftJisOrWestern),
                  r.expected) << r.name;
        platform::EncodingDetector detector;
        for (std::size_t i = 0; i < r.bytes.size(); ++i)
            detector.feed({b + i, 1});
        EXPECT_EQ(detector.result(platform::LegacyGuess::shiftJisOrWestern), r.expected) << r.name << ", byte by byte";
        if (r.expected == TextEncoding::Windows1252) {
            EXPECT_EQ(whole(r.bytes), TextEncoding::ShiftJis) << r.name << ", as a pair file";
        }
    }
    EXPECT_EQ(platform::userName(TextEncoding::Windows1252), "Windows-1252");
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
