/*
 * Identifies a text's encoding in one pass over its bytes and maps each encoding to its names and
 * mark length. The detector tests several readings side by side as bytes arrive: the opening mark,
 * the places of zero bytes, UTF-8, Shift-JIS and code page 1252. Its state carries over between
 * calls of feed(), so a piece may end inside a character. result() only ranks these findings, so
 * it speaks for the whole text only once all of it has been fed.
 */
#include "platform/text_encoding.h"

#include <algorithm>

#include "platform/windows_1252.h"

namespace platform {

const char* iconvName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::ShiftJis: return "CP932";  // Windows' form: 0x5C stays a backslash
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Mark: return "UTF-8";
    case TextEncoding::Utf16LeMark: return "UTF-16LE";
    case TextEncoding::Utf16BeMark: return "UTF-16BE";
    case TextEncoding::Utf32LeMark: return "UTF-32LE";
    case TextEncoding::Utf32BeMark: return "UTF-32BE";
    // Windows-1252 lands here as well as the refused encodings, so an empty name does not imply
    // isRefused().
    default: return "";
    }
}

std::string userName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::ShiftJis: return "Shift-JIS";
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Mark: return "UTF-8";
    case TextEncoding::Utf16LeMark:
    case TextEncoding::Utf16BeMark: return "UTF-16";
    case TextEncoding::Utf32LeMark:
    case TextEncoding::Utf32BeMark: return "UTF-32";
    case TextEncoding::Unmarked16Le: return "UTF-16 (little-endian)";
    case TextEncoding::Unmarked16Be: return "UTF-16 (big-endian)";
    case TextEncoding::Unmarked32Le: return "UTF-32 (little-endian)";
    case TextEncoding::Unmarked32Be: return "UTF-32 (big-endian)";
    case TextEncoding::Windows1252: return "Windows-1252";
    }
    // Reached only by a value outside the enumeration. With no default label, a compiler can warn
    // when a new encoding is missing above.
    return "";
}

std::size_t markLength(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8Mark: return 3;
    case TextEncoding::Utf16LeMark:
    case TextEncoding::Utf16BeMark: return 2;
    case TextEncoding::Utf32LeMark:
    case TextEncoding::Utf32BeMark: return 4;
    default: return 0;
    }
}

bool isRefused(TextEncoding encoding)
{
    return encoding == TextEncoding::Unmarked16Le || encoding == TextEncoding::Unmarked16Be
           || encoding == TextEncoding::Unmarked32Le || encoding == TextEncoding::Unmarked32Be;
}

namespace {

bool isLatinLetter(unsigned char b) { return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'); }

// Code page 932's lead bytes of rows that hold characters: not 85, 86 (empty
// rows), EB, EC, EF (empty) nor F0 to F9 (the user-defined area).
bool isShiftJisLead(unsigned char b)
{
    return (b >= 0x81 && b <= 0x84) || (b >= 0x87 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEA) || b == 0xED
           || b == 0xEE || (b >= 0xFA && b <= 0xFC);
}

bool isShiftJisTrail(unsigned char lead, unsigned char b)
{
    if (lead == 0xFC)
        return b >= 0x40 && b <= 0x4B;  // the last row's twelve characters
    // The range takes in ASCII values such as 0x5C and 0x41, so a byte's meaning depends on
    // whether a lead byte came before it.
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

bool isShiftJisSingle(unsigned char b) { return b < 0x80 || (b >= 0xA1 && b <= 0xDF); }

}  // namespace

// Advances the Shift-JIS and code page 1252 readings by one byte. In "Müller" the byte FC follows
// M and sets latinSign_, then waits as a lead byte; the next byte, 6C, lies above the 4B that lead
// FC allows, so shiftJis_ falls too.
void EncodingDetector::feedLegacy(unsigned char b)
{
    western_ = western_ && !isUndefinedInWindows1252(b);
    if (b >= 0xA1 && afterLatin_)
        latinSign_ = true;
    // A trail byte can equal a letter, as 41 in the pair 83 41, so it is used up here before the
    // letter test below can see it.
    if (lead_ != 0) {
        shiftJis_ = shiftJis_ && isShiftJisTrail(lead_, b);
        lead_ = 0;
        afterLatin_ = false;
        return;
    }
    afterLatin_ = isLatinLetter(b);
    // A lead byte is not judged yet: the next byte does that, or result() when the text ends
    // first.
    if (isShiftJisLead(b))
        lead_ = b;
    else
        shiftJis_ = shiftJis_ && isShiftJisSingle(b);
}

void EncodingDetector::feed(std::span<const unsigned char> bytes)
{
    for (unsigned char b : bytes) {
        if (seen_ < 4)
            head_[seen_] = b;
        if (seen_ < kZeroSample && b == 0)
            ++zerosAt_[seen_ % 4];
        ++seen_;
        // Runs for every byte, even while UTF-8 still holds, because the legacy findings are
        // needed from the start if UTF-8 fails later.
        feedLegacy(b);
        if (!validUtf8_)
            continue;
        // Well-formed UTF-8 (Unicode table 3-7): no overlong forms, no
        // surrogates, nothing above U+10FFFF.
        if (pending_ > 0) {
            // Only the first continuation byte can have a narrowed range. E0 80 fails because low_
            // is A0, while E0 A0 80 passes, the full range being restored after A0. The lead byte
            // branches rely on that restoring.
            if (b < low_ || b > high_) {
                validUtf8_ = false;
                continue;
            }
            --pending_;
            low_ = 0x80;
            high_ = 0xBF;
            continue;
        }
        if (b < 0x80)
            continue;
        // Set before the byte is checked, so it also records that a non-ASCII byte occurred in
        // text that is not UTF-8; result() uses it in that sense too.
        multiByte_ = true;
        // C0 and C1 could only begin overlong forms, so they fall through to the invalid case.
        if (b >= 0xC2 && b <= 0xDF) {
            pending_ = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            pending_ = 2;
            if (b == 0xE0)
                low_ = 0xA0;
            if (b == 0xED)
                high_ = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            pending_ = 3;
            if (b == 0xF0)
                low_ = 0x90;
            if (b == 0xF4)
                high_ = 0x8F;
        } else {
            validUtf8_ = false;
        }
    }
}

TextEncoding EncodingDetector::result(LegacyGuess guess) const
{
    const unsigned char* b = head_;
    // Limits the tests to bytes really seen. A file of just FF FE leaves zeros in the rest of
    // head_ and would otherwise pass for UTF-32LE.
    const std::size_t n = std::min<std::size_t>(seen_, 4);
    // UTF-32LE before UTF-16LE: both begin with FF FE.
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        return TextEncoding::Utf8Mark;
    if (n >= 4 && b[0] == 0xFF && b[1] == 0xFE && b[2] == 0x00 && b[3] == 0x00)
        return TextEncoding::Utf32LeMark;
    if (n >= 4 && b[0] == 0x00 && b[1] == 0x00 && b[2] == 0xFE && b[3] == 0xFF)
        return TextEncoding::Utf32BeMark;
    if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE)
        return TextEncoding::Utf16LeMark;
    if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF)
        return TextEncoding::Utf16BeMark;

    // Text in code page 932 or UTF-8 holds no zero bytes; UTF-16 and UTF-32
    // text of mostly ASCII characters holds them in a fixed place of each
    // unit. Most of the sample's units must show the pattern.
    const std::size_t sample = std::min(seen_, kZeroSample);
    const std::size_t* z = zerosAt_;
    const std::size_t zeros = z[0] + z[1] + z[2] + z[3];
    if (zeros > 0) {
        // "abcd" in UTF-32LE is 16 bytes with counts 0, 4, 4, 4 over 4 units, and each 4 * 2
        // exceeds 4.
        const std::size_t units32 = sample / 4;
        if (units32 > 0 && z[0] == 0 && z[1] * 2 > units32 && z[2] * 2 > units32 && z[3] * 2 > units32)
            return TextEncoding::Unmarked32Le;
        if (units32 > 0 && z[3] == 0 && z[0] * 2 > units32 && z[1] * 2 > units32 && z[2] * 2 > units32)
            return TextEncoding::Unmarked32Be;
        const std::size_t even = z[0] + z[2], odd = z[1] + z[3], units16 = sample / 2;
        // The factor 8 tolerates a few zeros on the other side, such as the low byte of U+3000:
        // one even zero passes with nine odd ones, not with eight.
        if (odd * 2 > units16 && even * 8 < odd)
            return TextEncoding::Unmarked16Le;
        if (even * 2 > units16 && odd * 8 < even)
            return TextEncoding::Unmarked16Be;
    }
    // A sequence still open at the end rules UTF-8 out. Pure ASCII is not reported as UTF-8 either
    // and ends as Shift-JIS below.
    if (validUtf8_ && pending_ == 0 && multiByte_)
        return TextEncoding::Utf8;
    if (guess == LegacyGuess::shiftJisOrWestern && multiByte_ && western_) {
        // A lead byte left waiting at the end of the text also rules out Shift-JIS, as E9 does in
        // a file that ends with "café".
        const bool shiftJis = shiftJis_ && lead_ == 0;
        if (!shiftJis || latinSign_)
            return TextEncoding::Windows1252;
    }
    return TextEncoding::ShiftJis;
}

TextEncoding detectTextEncoding(std::span<const unsigned char> bytes, LegacyGuess guess)
{
    EncodingDetector detector;
    detector.feed(bytes);
    return detector.result(guess);
}

}  // namespace platform
