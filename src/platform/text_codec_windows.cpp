#include "platform/text_codec.h"

#include <climits>
#include <cstdint>

#include <windows.h>

#include "platform/utf8_append.h"
#include "platform/windows_1252.h"

// Code page 932 goes through the system's own tables (MultiByteToWideChar and
// WideCharToMultiByte), so the program reads and writes what other Windows
// programs do. The Unicode forms need no table: they are decoded here.

namespace platform {

namespace {

constexpr UINT kCodePage932 = 932;

unsigned char byteAt(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// One well-formed UTF-8 character at `i` (Unicode's table of well-formed byte
// sequences): its length, 0 when the bytes end inside it, -1 when it is invalid.
int utf8Length(std::string_view s, std::size_t i, char32_t* value)
{
    const unsigned char b = byteAt(s, i);
    if (b < 0x80) {
        *value = b;
        return 1;
    }
    int n;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
        return -1;
    }
    char32_t c = b & (0x7F >> n);
    for (int k = 1; k < n; ++k) {
        if (i + k >= s.size())
            return 0;
        const unsigned char t = byteAt(s, i + k);
        if (t < (k == 1 ? lo : 0x80) || t > (k == 1 ? hi : 0xBF))
            return -1;
        c = (c << 6) | (t & 0x3F);
    }
    *value = c;
    return n;
}

// How many bytes a malformed character at `i` covers: its lead byte's length
// when all its continuation bytes are there, else 1.
std::size_t malformedLength(std::string_view s, std::size_t i)
{
    const unsigned char lead = byteAt(s, i);
    const std::size_t n = lead < 0xC2 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 1;
    if (n > s.size() - i)
        return 1;
    for (std::size_t k = 1; k < n; ++k)
        if ((byteAt(s, i + k) & 0xC0) != 0x80)
            return 1;
    return n;
}

TextDecoder::Result decodeUtf8(std::string_view bytes, std::string& out)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        char32_t c;
        const int n = utf8Length(bytes, i, &c);
        if (n <= 0) {
            out.append(bytes.substr(0, i));
            return {i, n == 0 ? TextDecoder::Stop::Incomplete : TextDecoder::Stop::Invalid};
        }
        i += static_cast<std::size_t>(n);
    }
    out.append(bytes);
    return {i, TextDecoder::Stop::End};
}

TextDecoder::Result decodeUtf16(std::string_view bytes, bool bigEndian, std::string& out)
{
    auto unit = [&](std::size_t i) -> char32_t {
        const unsigned a = byteAt(bytes, i), b = byteAt(bytes, i + 1);
        return bigEndian ? (a << 8) | b : (b << 8) | a;
    };
    std::size_t i = 0;
    for (;;) {
        if (i + 2 > bytes.size())
            return {i, i == bytes.size() ? TextDecoder::Stop::End : TextDecoder::Stop::Incomplete};
        const char32_t u = unit(i);
        if (u >= 0xDC00 && u <= 0xDFFF)
            return {i, TextDecoder::Stop::Invalid};
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 4 > bytes.size())
                return {i, TextDecoder::Stop::Incomplete};
            const char32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF)
                return {i, TextDecoder::Stop::Invalid};
            appendUtf8(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00), out);
            i += 4;
        } else {
            appendUtf8(u, out);
            i += 2;
        }
    }
}

TextDecoder::Result decodeUtf32(std::string_view bytes, bool bigEndian, std::string& out)
{
    std::size_t i = 0;
    for (;;) {
        if (i + 4 > bytes.size())
            return {i, i == bytes.size() ? TextDecoder::Stop::End : TextDecoder::Stop::Incomplete};
        char32_t c = 0;
        for (int k = 0; k < 4; ++k)
            c |= static_cast<char32_t>(byteAt(bytes, i + k)) << (bigEndian ? 8 * (3 - k) : 8 * k);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return {i, TextDecoder::Stop::Invalid};
        appendUtf8(c, out);
        i += 4;
    }
}

// Code page 932's structure: single bytes 00-7F and A1-DF (halfwidth
// katakana), lead bytes 81-9F and E0-FC each followed by a trail byte 40-7E or
// 80-FC. The system's table then says which pairs are characters; checking the
// structure here keeps bytes it would map to private characters (80, A0, FD-FF)
// out, as glibc does.
bool isSingle(unsigned char b) { return b < 0x80 || (b >= 0xA1 && b <= 0xDF); }
bool isLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool isTrail(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// The UTF-16 text of `bytes` in code page 932, or nothing when the table
// lacks one of its characters.
bool toWide(std::string_view bytes, std::wstring& wide)
{
    wide.clear();
    if (bytes.empty())
        return true;
    const int n = MultiByteToWideChar(kCodePage932, MB_ERR_INVALID_CHARS, bytes.data(),
                                      static_cast<int>(bytes.size()), nullptr, 0);
    if (n <= 0)
        return false;
    wide.resize(static_cast<std::size_t>(n));
    MultiByteToWideChar(kCodePage932, MB_ERR_INVALID_CHARS, bytes.data(),
                        static_cast<int>(bytes.size()), wide.data(), n);
    return true;
}

void appendWideAsUtf8(const std::wstring& wide, std::string& out)
{
    if (wide.empty())
        return;
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, nullptr);
    const std::size_t before = out.size();
    out.resize(before + static_cast<std::size_t>(n));
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data() + before,
                        n, nullptr, nullptr);
}

TextDecoder::Result decodeCodePage932(std::string_view bytes, std::string& out)
{
    // Pieces are at most the reader's buffer; keep the API's int counts safe anyway.
    if (bytes.size() > INT_MAX / 2)
        bytes = bytes.substr(0, INT_MAX / 2);
    std::size_t whole = 0;
    TextDecoder::Stop stop = TextDecoder::Stop::End;
    while (whole < bytes.size()) {
        const unsigned char b = byteAt(bytes, whole);
        if (isSingle(b)) {
            ++whole;
        } else if (!isLead(b)) {
            stop = TextDecoder::Stop::Invalid;
            break;
        } else if (whole + 1 == bytes.size()) {
            stop = TextDecoder::Stop::Incomplete;
            break;
        } else if (isTrail(byteAt(bytes, whole + 1))) {
            whole += 2;
        } else {
            stop = TextDecoder::Stop::Invalid;
            break;
        }
    }
    std::wstring wide;
    if (toWide(bytes.substr(0, whole), wide)) {
        appendWideAsUtf8(wide, out);
        return {whole, stop};
    }
    // A pair the table lacks: find the first, character by character.
    std::size_t i = 0;
    while (i < whole) {
        const std::size_t n = isSingle(byteAt(bytes, i)) ? 1 : 2;
        if (!toWide(bytes.substr(i, n), wide))
            break;
        appendWideAsUtf8(wide, out);
        i += n;
    }
    return {i, TextDecoder::Stop::Invalid};
}

}  // namespace

struct TextDecoder::Impl {
    TextEncoding encoding;
};

TextDecoder::TextDecoder(TextEncoding encoding) : impl_(std::make_unique<Impl>(Impl{encoding})) {}

TextDecoder::~TextDecoder() = default;

bool TextDecoder::ready() const
{
    if (isRefused(impl_->encoding))
        return false;
    return impl_->encoding != TextEncoding::ShiftJis || IsValidCodePage(kCodePage932);
}

TextDecoder::Result TextDecoder::decode(std::string_view bytes, std::string& out)
{
    switch (impl_->encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Mark: return decodeUtf8(bytes, out);
    case TextEncoding::Utf16LeMark: return decodeUtf16(bytes, false, out);
    case TextEncoding::Utf16BeMark: return decodeUtf16(bytes, true, out);
    case TextEncoding::Utf32LeMark: return decodeUtf32(bytes, false, out);
    case TextEncoding::Utf32BeMark: return decodeUtf32(bytes, true, out);
    case TextEncoding::ShiftJis: return decodeCodePage932(bytes, out);
    case TextEncoding::Windows1252: return decodeWindows1252(bytes, out);
    default: return {0, Stop::Invalid};
    }
}

struct CodePage932Encoder::Impl {
    std::wstring run;  // characters waiting for one call of the converter

    void flush(std::string& out)
    {
        if (run.empty())
            return;
        // WC_NO_BEST_FIT_CHARS: a character the code page lacks becomes the
        // default '?' instead of a look-alike (é would otherwise become e).
        // For a double-byte code page the system may read two bytes of it: a
        // terminated string, not a single char.
        static constexpr char defaultChar[] = "?";
        const int n = WideCharToMultiByte(kCodePage932, WC_NO_BEST_FIT_CHARS, run.data(),
                                          static_cast<int>(run.size()), nullptr, 0, defaultChar,
                                          nullptr);
        const std::size_t before = out.size();
        out.resize(before + static_cast<std::size_t>(n > 0 ? n : 0));
        if (n > 0)
            WideCharToMultiByte(kCodePage932, WC_NO_BEST_FIT_CHARS, run.data(),
                                static_cast<int>(run.size()), out.data() + before, n, defaultChar,
                                nullptr);
        run.clear();
    }
};

CodePage932Encoder::CodePage932Encoder() : impl_(std::make_unique<Impl>()) {}

CodePage932Encoder::~CodePage932Encoder() = default;

bool CodePage932Encoder::ready() const { return IsValidCodePage(kCodePage932); }

void CodePage932Encoder::encode(std::string_view utf8, std::string& out)
{
    constexpr std::size_t kRun = 4096;
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t c;
        const int n = utf8Length(utf8, i, &c);
        if (n <= 0) {
            // Not UTF-8: one '?' for what looks like one character.
            impl_->flush(out);
            out.push_back('?');
            i += malformedLength(utf8, i);
            continue;
        }
        i += static_cast<std::size_t>(n);
        if (c > 0xFFFF) {
            // Code page 932 has nothing outside the Basic Multilingual Plane.
            impl_->flush(out);
            out.push_back('?');
            continue;
        }
        impl_->run.push_back(static_cast<wchar_t>(c));
        if (impl_->run.size() >= kRun)
            impl_->flush(out);
    }
    impl_->flush(out);
}

}  // namespace platform
