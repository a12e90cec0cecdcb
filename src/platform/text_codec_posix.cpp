#include "platform/text_codec.h"

#include <cerrno>

#include <iconv.h>

#include "platform/windows_1252.h"

namespace platform {

namespace {

// glibc's "SHIFT_JIS" is the JIS X 0201 form that turns 0x5C into the yen sign;
// Windows files are code page 932, where 0x5C stays a backslash.
constexpr const char* kCodePage932 = "CP932";

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// Length of the UTF-8 character at `p`, or 1 for a byte that begins none.
std::size_t characterLength(const char* p, std::size_t left)
{
    const auto lead = static_cast<unsigned char>(*p);
    std::size_t n = lead < 0xC2 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 1;
    if (n > left)
        return 1;
    for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(p[i]) & 0xC0) != 0x80)
            return 1;
    return n;
}

}  // namespace

struct TextDecoder::Impl {
    iconv_t converter = kNoConverter;
    bool western = false;  // code page 1252: our own table, the same on every host
    ~Impl()
    {
        if (converter != kNoConverter)
            iconv_close(converter);
    }
};

TextDecoder::TextDecoder(TextEncoding encoding) : impl_(std::make_unique<Impl>())
{
    impl_->western = encoding == TextEncoding::Windows1252;
    if (!isRefused(encoding) && !impl_->western)
        impl_->converter = iconv_open("UTF-8", iconvName(encoding));
}

TextDecoder::~TextDecoder() = default;

bool TextDecoder::ready() const { return impl_->western || impl_->converter != kNoConverter; }

TextDecoder::Result TextDecoder::decode(std::string_view bytes, std::string& out)
{
    if (impl_->western)
        return decodeWindows1252(bytes, out);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    for (;;) {
        // Code page 932 halfwidth katakana: one byte becomes three UTF-8 bytes;
        // UTF-16 surrogate pairs and UTF-32 need less per input byte.
        const std::size_t before = out.size();
        out.resize(before + 3 * inLeft + 16);
        char* o = out.data() + before;
        std::size_t outLeft = out.size() - before;
        const std::size_t rc = iconv(impl_->converter, &in, &inLeft, &o, &outLeft);
        const int why = rc == static_cast<std::size_t>(-1) ? errno : 0;
        out.resize(out.size() - outLeft);
        const std::size_t consumed = bytes.size() - inLeft;
        if (why == E2BIG)
            continue;
        if (why == EINVAL)
            return {consumed, Stop::Incomplete};
        if (why != 0)
            return {consumed, Stop::Invalid};
        return {consumed, Stop::End};
    }
}

struct CodePage932Encoder::Impl {
    iconv_t converter = kNoConverter;
    ~Impl()
    {
        if (converter != kNoConverter)
            iconv_close(converter);
    }
};

CodePage932Encoder::CodePage932Encoder() : impl_(std::make_unique<Impl>())
{
    impl_->converter = iconv_open(kCodePage932, "UTF-8");
}

CodePage932Encoder::~CodePage932Encoder() = default;

bool CodePage932Encoder::ready() const { return impl_->converter != kNoConverter; }

void CodePage932Encoder::encode(std::string_view utf8, std::string& out)
{
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char buffer[1024];
    while (inLeft > 0) {
        char* o = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t rc = iconv(impl_->converter, &in, &inLeft, &o, &outLeft);
        const int why = rc == static_cast<std::size_t>(-1) ? errno : 0;
        out.append(buffer, static_cast<std::size_t>(o - buffer));
        if (why != 0 && why != E2BIG) {
            // Not in code page 932 (or not UTF-8): one '?' per character.
            const std::size_t skip = characterLength(in, inLeft);
            out.push_back('?');
            in += skip;
            inLeft -= skip;
            iconv(impl_->converter, nullptr, nullptr, nullptr, nullptr);
        }
    }
}

}  // namespace platform
