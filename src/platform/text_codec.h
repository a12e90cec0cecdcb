// Conversions between the encodings text files come in and the UTF-8 the
// program works in. The host's own converter does the work: iconv on POSIX
// systems, the code-page functions on Windows, so that code page 932 means
// what the user's system means by it. Code page 1252 is decoded by a table
// of our own on every host (windows_1252.h).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/text_encoding.h"

namespace platform {

// Decodes a stream of bytes into UTF-8 piece by piece: a character split
// between two pieces is completed by the next one.
class TextDecoder {
public:
    // What follows the bytes a decode() consumed.
    enum class Stop {
        End,         // nothing: every byte was used
        Incomplete,  // the start of a character that more bytes may complete
        Invalid,     // bytes that are no text in this encoding
    };
    struct Result {
        std::size_t consumed = 0;
        Stop stop = Stop::End;
    };

    explicit TextDecoder(TextEncoding encoding);
    ~TextDecoder();
    TextDecoder(const TextDecoder&) = delete;
    TextDecoder& operator=(const TextDecoder&) = delete;

    // False when this system cannot decode the encoding (and for the refused ones).
    bool ready() const;
    // Appends to `out` the UTF-8 text of the longest start of `bytes` made of
    // whole, valid characters.
    Result decode(std::string_view bytes, std::string& out);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Encodes UTF-8 text as code page 932. A character the code page lacks
// becomes one '?', never a look-alike, and so does each byte that is not UTF-8.
class CodePage932Encoder {
public:
    CodePage932Encoder();
    ~CodePage932Encoder();
    CodePage932Encoder(const CodePage932Encoder&) = delete;
    CodePage932Encoder& operator=(const CodePage932Encoder&) = delete;

    // False when this system cannot write code page 932.
    bool ready() const;
    void encode(std::string_view utf8, std::string& out);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
