// Which encoding a text file's bytes are in: the rule that every reader of
// the user's text files shares (the input data file, the data import).
//
// A leading Unicode byte-order mark decides. Without one, text that is valid
// UTF-8 throughout and holds at least one multi-byte sequence is UTF-8 (most
// editors save UTF-8 without a mark, and Shift-JIS text with any non-ASCII
// character is almost never valid UTF-8); anything else is Shift-JIS (code
// page 932). Bytes with the zero bytes of UTF-16 or UTF-32 text but no mark
// are not guessed at: they are refused with the likely encoding named.
//
// A data table may also be in code page 1252, as Western Windows Excel saves
// "CSV". Its accented letters (0xC0 to 0xFF) are also Shift-JIS bytes: half-
// width katakana and lead bytes. So for such files the text that is not
// UTF-8 is Windows-1252 when it cannot be Shift-JIS (a byte no Shift-JIS
// character has, a lead byte without its trail byte, a lead byte of a row
// with no characters or of the user-defined area), or when a byte from 0xA1
// up directly follows a Latin letter a-z, A-Z (café, Müller, Straße), which
// Japanese text rarely has; bytes that code page 1252 leaves undefined keep
// the file Shift-JIS, so that its refusal names the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

enum class TextEncoding {
    ShiftJis,    // no mark, not UTF-8: code page 932
    Utf8,        // no mark, valid UTF-8 with multi-byte sequences
    Utf8Mark,    // the marked forms; the mark is not part of the text
    Utf16LeMark,
    Utf16BeMark,
    Utf32LeMark,
    Utf32BeMark,
    Unmarked16Le,  // refused: looks like UTF-16 / UTF-32 without a mark
    Unmarked16Be,
    Unmarked32Le,
    Unmarked32Be,
    Windows1252,  // no mark: code page 1252, for data tables only
};

// Which encodings a file without a mark that is not UTF-8 may be in.
enum class LegacyGuess {
    shiftJis,            // the pair file: Shift-JIS only
    shiftJisOrWestern,   // a data table: Shift-JIS or Windows-1252
};

// The iconv name of an encoding that can be read ("" for the refused ones).
const char* iconvName(TextEncoding encoding);
// The encoding's name for the user: "Shift-JIS", "UTF-8", "UTF-16 (little-endian)", ...
std::string userName(TextEncoding encoding);
// Length of the byte-order mark the encoding begins with (0 without one).
std::size_t markLength(TextEncoding encoding);
bool isRefused(TextEncoding encoding);

// Detects the encoding from the whole text, fed in pieces of any size.
class EncodingDetector {
public:
    void feed(std::span<const unsigned char> bytes);
    TextEncoding result(LegacyGuess guess = LegacyGuess::shiftJis) const;

private:
    void feedLegacy(unsigned char b);

    static constexpr std::size_t kZeroSample = 64 * 1024;  // bytes looked at for zero bytes
    unsigned char head_[4] = {};
    std::size_t seen_ = 0;
    std::size_t zerosAt_[4] = {};  // zero bytes among the first kZeroSample, by offset mod 4
    bool validUtf8_ = true;
    bool multiByte_ = false;
    int pending_ = 0;  // continuation bytes still expected
    unsigned char low_ = 0x80, high_ = 0xBF;  // the range of the next continuation byte
    // The same bytes read as Shift-JIS and as code page 1252.
    bool shiftJis_ = true;      // every character so far is one Shift-JIS has
    unsigned char lead_ = 0;    // a lead byte waiting for its trail byte
    bool afterLatin_ = false;   // the last character was a letter a-z, A-Z
    bool latinSign_ = false;    // a byte from 0xA1 up directly after such a letter
    bool western_ = true;       // no byte that code page 1252 leaves undefined
};

TextEncoding detectTextEncoding(std::span<const unsigned char> bytes,
                                LegacyGuess guess = LegacyGuess::shiftJis);

}  // namespace platform
