/*
 * Reads text files as UTF-8 lines and writes reports in code page 932 with CR LF line ends.
 * Opening a file without naming its encoding reads it once to the end for EncodingDetector, then
 * opens it again for the lines. Bytes go from the file into `raw`, through iconv into `decoded`,
 * and from there into the line readLine() returns; what a call leaves over waits for the next. A
 * report goes the other way: writeLine() encodes into `pending`, which is written when it is large
 * enough, on flush() or on close(). The first error is kept in Impl and stops later reads and
 * writes.
 */
#include "platform/text_file.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// glibc's "SHIFT_JIS" is the JIS X 0201 form that turns 0x5C into the yen sign;
// Windows files are code page 932, where 0x5C stays a backslash.
constexpr const char* kCodePage932 = "CP932";

constexpr std::size_t kReadChunk = 64 * 1024;
constexpr std::size_t kWriteChunk = 64 * 1024;

std::string systemReason(int error) { return std::generic_category().message(error); }

std::string decimal(long long value)
{
    // Plain digits for messages; no locale is involved.
    std::string digits;
    // Negated as unsigned, because the lowest long long has no positive counterpart:
    // -9223372036854775808 gives 9223372036854775808 here without overflow.
    unsigned long long v = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                     : static_cast<unsigned long long>(value);
    // The body runs once even for 0, which gives "0". Digits come lowest first and go in at the
    // front: 120 builds "0", "20", "120".
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + v % 10));
        v /= 10;
    } while (v != 0);
    if (value < 0)
        digits.insert(digits.begin(), '-');
    return digits;
}

int openNoInterrupt(const char* path, int flags, mode_t mode)
{
    int fd;
    // A signal can interrupt open() before there is a descriptor; that is no failure of the file,
    // so it is tried again.
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// A descriptor for reading `path`, or -1 with the reason in `error`.
int openForReading(const std::string& path, std::string& error)
{
    const int fd = openNoInterrupt(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) {
        error = systemReason(errno);
        return -1;
    }
    // Zeroed, so that S_ISDIR is false when fstat() fails and the message below comes from errno.
    struct stat st {};
    // A folder opens for reading without an error and would fail only at the first read(). The
    // reason is built before close(), which may change errno.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "it is a folder, not a file" : systemReason(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string unmarkedWideReason(TextEncoding encoding)
{
    return "the file looks like " + userName(encoding)
           + " text without a byte-order mark; save it as Shift-JIS, as UTF-8, or with a byte-order mark";
}

}  // namespace

bool detectFileEncoding(const std::string& path, TextEncoding& encoding, std::string& error)
{
    const int fd = openForReading(path, error);
    if (fd < 0)
        return false;
    EncodingDetector detector;
    std::vector<unsigned char> chunk(kReadChunk);
    // The whole file is needed: one bad byte near its end turns what looked like UTF-8 into
    // Shift-JIS.
    for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = "the file could not be read: " + systemReason(errno);
            ::close(fd);
            return false;
        }
        if (got == 0)
            break;
        detector.feed({chunk.data(), static_cast<std::size_t>(got)});
    }
    ::close(fd);
    // An unmarked UTF-16 or UTF-32 file is a success here too; start() refuses it later, and
    // refusedEncodingReason() gives the message.
    encoding = detector.result();
    return true;
}

std::string refusedEncodingReason(TextEncoding encoding)
{
    return isRefused(encoding) ? unmarkedWideReason(encoding) : std::string();
}

// ---- TextLineReader ---------------------------------------------------------

struct TextLineReader::Impl {
    int fd = -1;
    // The value iconv_open() returns on failure also means that there is no converter to close.
    iconv_t decoder = reinterpret_cast<iconv_t>(-1);
    TextEncoding encoding = TextEncoding::ShiftJis;
    std::string encodingName;

    std::vector<char> raw;       // undecoded bytes; [0, rawLength) is pending
    // raw.size() is only the room available; bytes from rawLength on have no meaning.
    std::size_t rawLength = 0;
    bool endOfFile = false;

    std::string decoded;         // UTF-8 text not yet handed out, from decodedPos
    std::size_t decodedPos = 0;
    // Reported only after `decoded` is used up, so the good lines before the fault are still
    // returned.
    bool decodeFault = false;    // the text after `decoded` cannot be decoded
    std::string decodeFaultReason;

    // Kept between calls, since the CR may end one chunk and its LF begin the next.
    bool dropLeadingLF = false;  // the previous line ended in CR
    // Lines returned so far; the one being read is line + 1, which is the number errors carry.
    long long line = 0;
    std::string error;
    // The same error without the "line N: " that fail() puts before it; open() passes this one on.
    std::string errorReason;
    long long errorLine = 0;

    ~Impl()
    {
        if (decoder != reinterpret_cast<iconv_t>(-1))
            iconv_close(decoder);
        if (fd >= 0)
            ::close(fd);
    }

    // Fills `raw` from the file until it holds at least `wanted` bytes or the
    // file ends. False on a read error (recorded).
    bool readRaw(std::size_t wanted)
    {
        // read() may return less than asked, hence the loop. Reaching the end of the file early
        // still gives true, so callers must check rawLength themselves.
        while (!endOfFile && rawLength < wanted) {
            // Leaves room for a full chunk behind the pending bytes. The resize may move the
            // buffer, so the address for read() is taken after it.
            if (raw.size() - rawLength < kReadChunk)
                raw.resize(rawLength + kReadChunk);
            ssize_t got = ::read(fd, raw.data() + rawLength, raw.size() - rawLength);
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                fail(line + 1, "the file could not be read: " + systemReason(errno));
                return false;
            }
            if (got == 0)
                endOfFile = true;
            rawLength += static_cast<std::size_t>(got);
        }
        return true;
    }

    void fail(long long atLine, std::string reason)
    {
        errorLine = atLine;
        errorReason = std::move(reason);
        error = "line " + decimal(atLine) + ": " + errorReason;
    }

    bool start(TextEncoding chosen)
    {
        raw.resize(kReadChunk);
        // Four bytes hold the longest mark. A shorter file, even an empty one, passes.
        if (!readRaw(4))
            return false;
        // Must come before iconv_open(), because iconvName() has only an empty name for these
        // encodings.
        if (isRefused(chosen)) {
            error = unmarkedWideReason(chosen);
            errorReason = error;
            return false;
        }
        decoder = iconv_open("UTF-8", iconvName(chosen));
        if (decoder == reinterpret_cast<iconv_t>(-1)) {
            error = "this system cannot decode " + userName(chosen) + " text";
            errorReason = error;
            return false;
        }
        encoding = chosen;
        encodingName = userName(chosen);
        // The mark is dropped only where it stands: a file that lost it since
        // its encoding was decided is read as it is now.
        const std::size_t mark = markLength(chosen);
        const auto* b = reinterpret_cast<const unsigned char*>(raw.data());
        // Only the mark's own bytes are tested, so the text behind them cannot sway the answer: FF
        // FE alone gives Utf16LeMark, while FF FE 00 00 would give Utf32LeMark.
        if (mark > 0 && rawLength >= mark && detectTextEncoding({b, mark}) == chosen) {
            rawLength -= mark;
            std::memmove(raw.data(), raw.data() + mark, rawLength);
        }
        return true;
    }

    // The reason in a message about bytes that do not decode: which encodings
    // were tried.
    std::string notValidText() const
    {
        if (encoding == TextEncoding::ShiftJis)
            return "Shift-JIS text, and the file is not valid UTF-8 text either";
        return encodingName + " text";
    }

    // Decodes what `raw` holds (reading one more chunk first when it holds
    // nothing) and appends it to `decoded`. False when no more text will come.
    bool decodeMore()
    {
        if (decodeFault || !error.empty())
            return false;
        // A character takes up to four bytes in the Unicode forms, so a shorter rest may well end
        // inside one; more is read before trying.
        if (rawLength == 0 || (!endOfFile && rawLength < 4)) {
            if (!readRaw(rawLength + 1))
                return false;
        }
        if (rawLength == 0)
            return false;

        // readLine() comes here only when all of `decoded` is used, so this empties it and keeps
        // it from growing with the file. Views into it are no longer valid afterwards.
        if (decodedPos > 0) {
            decoded.erase(0, decodedPos);
            decodedPos = 0;
        }
        std::size_t before = decoded.size();
        // CP932 halfwidth katakana: one byte becomes three UTF-8 bytes; UTF-16
        // surrogate pairs and UTF-32 need less per input byte.
        decoded.resize(before + 3 * rawLength + 16);
        char* in = raw.data();
        std::size_t inLeft = rawLength;
        char* out = decoded.data() + before;
        std::size_t outLeft = decoded.size() - before;
        std::size_t rc = iconv(decoder, &in, &inLeft, &out, &outLeft);
        int why = rc == static_cast<std::size_t>(-1) ? errno : 0;
        // Cuts off the room iconv left unused: 10 ASCII bytes get 3 * 10 + 16 = 46 bytes, outLeft
        // ends at 36 and 10 remain.
        decoded.resize(decoded.size() - outLeft);
        // iconv has moved `in` past what it converted. The rest, such as the first byte of a split
        // pair, goes to the front, where the next read() continues it.
        std::memmove(raw.data(), in, inLeft);
        rawLength = inLeft;

        // EINVAL means the input stops inside a character. That is a fault only at the end of the
        // file; before it, the chunk boundary merely fell there.
        if (why == EILSEQ || (why == EINVAL && endOfFile)) {
            decodeFault = true;
            decodeFaultReason = why == EILSEQ
                ? "this line holds bytes that are not valid " + notValidText()
                : "the file ends inside a " + encodingName + " character"
                      + (encoding == TextEncoding::ShiftJis ? ", and the file is not valid UTF-8 text either"
                                                            : "");
        } else if (why == EINVAL) {
            // An incomplete character at the end of the chunk: the next read completes it.
            if (!readRaw(rawLength + 1))
                return false;
        } else if (why != 0 && why != E2BIG) {
            decodeFault = true;
            decodeFaultReason = "the text could not be decoded: " + systemReason(why);
        }
        // True can also mean that no text was added yet, as with a split character still in `raw`;
        // readLine() then simply calls again. E2BIG needs no case of its own for the same reason.
        return decoded.size() > before || decodeFault || rawLength > 0;
    }
};

TextLineReader::~TextLineReader() { close(); }

bool TextLineReader::open(const std::string& path, std::string& error)
{
    TextEncoding encoding = TextEncoding::ShiftJis;
    // This pass closes the file again, so it may change before the second open; start() therefore
    // looks at the mark afresh.
    if (!detectFileEncoding(path, encoding, error))
        return false;
    return open(path, encoding, error);
}

bool TextLineReader::open(const std::string& path, TextEncoding encoding, std::string& error)
{
    // The previous file is given up even when the new one then fails to open.
    close();
    const int fd = openForReading(path, error);
    if (fd < 0)
        return false;
    impl_ = new Impl;
    impl_->fd = fd;
    if (!impl_->start(encoding)) {
        // Copied before close() deletes the Impl that holds it. After a failed open() the reader
        // is closed and its own error() is empty.
        error = impl_->errorReason;
        close();
        return false;
    }
    return true;
}

TextEncoding TextLineReader::encoding() const { return impl_ ? impl_->encoding : TextEncoding::ShiftJis; }

std::optional<std::string> TextLineReader::readLine()
{
    constexpr std::size_t kMaxLine = kMaxLineBytes;
    // std::nullopt stands for the end of the file as well as for an error; error() tells them
    // apart. Once an error is set, no further line is read.
    if (!impl_ || !impl_->error.empty())
        return std::nullopt;
    Impl& d = *impl_;
    std::string text;
    // Tells an unfinished last line from the end of the file: "a\nb" gives two lines, "a\n" only
    // one and an empty file none.
    bool any = false;  // something of this line has been seen (text or its end)
    for (;;) {
        if (d.decodedPos == d.decoded.size()) {
            if (!d.decodeMore()) {
                if (!d.error.empty())
                    return std::nullopt;
                if (d.decodeFault) {
                    d.fail(d.line + 1, d.decodeFaultReason);
                    return std::nullopt;
                }
                if (!any)
                    return std::nullopt;  // the file has ended
                ++d.line;
                return text;  // last line without a line end
            }
            continue;
        }
        if (d.dropLeadingLF) {
            d.dropLeadingLF = false;
            if (d.decoded[d.decodedPos] == '\n') {
                // Goes round again because the LF may have been the last decoded character. `any`
                // stays false, so a final CR LF adds no empty line.
                ++d.decodedPos;
                continue;
            }
        }
        std::string_view rest(d.decoded.data() + d.decodedPos, d.decoded.size() - d.decodedPos);
        std::size_t end = rest.find_first_of("\r\n");
        std::size_t take = end == std::string_view::npos ? rest.size() : end;
        // Tested before appending, so a line without an end cannot fill the memory. The limit
        // counts UTF-8 bytes, not bytes of the file, and a line of exactly kMaxLine passes.
        if (text.size() + take > kMaxLine) {
            d.fail(d.line + 1, "this line is longer than " + decimal(kMaxLine / (1024 * 1024))
                                   + " MiB of text");
            return std::nullopt;
        }
        text.append(rest.substr(0, take));
        any = true;
        // The line goes on in the next chunk: `text` keeps its beginning, and marking `decoded` as
        // used makes the next round decode more.
        if (end == std::string_view::npos) {
            d.decodedPos = d.decoded.size();
            continue;
        }
        // A lone CR ends a line too. With "a\r\nb", end is 1 and decodedPos becomes 2, on the LF;
        // the next call skips it and returns "b".
        d.dropLeadingLF = rest[end] == '\r';
        d.decodedPos += end + 1;
        ++d.line;
        return text;
    }
}

long long TextLineReader::lineNumber() const { return impl_ ? impl_->line : 0; }

const std::string& TextLineReader::error() const
{
    // Gives the returned reference something to refer to while no file is open. With one open it
    // refers into Impl and ends with close().
    static const std::string none;
    return impl_ ? impl_->error : none;
}

long long TextLineReader::errorLine() const { return impl_ ? impl_->errorLine : 0; }

const std::string& TextLineReader::errorReason() const
{
    static const std::string none;
    return impl_ ? impl_->errorReason : none;
}

void TextLineReader::close()
{
    delete impl_;
    impl_ = nullptr;
}

bool TextLineReader::isOpen() const { return impl_ != nullptr; }

// ---- ReportWriter -------------------------------------------------------------

struct ReportWriter::Impl {
    int fd = -1;
    iconv_t encoder = reinterpret_cast<iconv_t>(-1);
    std::string path;
    std::string pending;  // encoded bytes not yet written
    std::string error;

    ~Impl()
    {
        if (encoder != reinterpret_cast<iconv_t>(-1))
            iconv_close(encoder);
        if (fd >= 0)
            ::close(fd);
    }

    void writePending()
    {
        // write() may take only part of the data; `done` marks where the next call goes on.
        std::size_t done = 0;
        while (error.empty() && done < pending.size()) {
            ssize_t n = ::write(fd, pending.data() + done, pending.size() - done);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                error = "the report could not be written: " + systemReason(errno);
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        // Emptied after a failure as well: the error stays set and writeLine() accepts nothing
        // more.
        pending.clear();
    }

    void encode(std::string_view utf8)
    {
        char* in = const_cast<char*>(utf8.data());
        std::size_t inLeft = utf8.size();
        char buffer[1024];
        while (inLeft > 0) {
            char* out = buffer;
            std::size_t outLeft = sizeof buffer;
            std::size_t rc = iconv(encoder, &in, &inLeft, &out, &outLeft);
            int why = rc == static_cast<std::size_t>(-1) ? errno : 0;
            // Added before the error is looked at, because what was converted ahead of a bad
            // character belongs before its '?'.
            pending.append(buffer, static_cast<std::size_t>(out - buffer));
            // iconv stops with `in` on the character it cannot convert. "aéb" is 61 C3 A9 62: "a"
            // is written, C3 A9 is skipped as one character, and the result is "a?b".
            if (why == EILSEQ || why == EINVAL) {
                // Not in code page 932 (or not UTF-8): one '?' per character.
                std::size_t skip = characterLength(static_cast<unsigned char>(*in), in, inLeft);
                pending.push_back('?');
                in += skip;
                inLeft -= skip;
                // Puts the converter back in its initial state before it goes on behind the
                // skipped bytes.
                iconv(encoder, nullptr, nullptr, nullptr, nullptr);
            } else if (why != 0 && why != E2BIG) {
                error = "the report text could not be encoded: " + systemReason(why);
                return;
            }
        }
    }

    // Length of the UTF-8 character at `p`, or 1 for a byte that begins none.
    static std::size_t characterLength(unsigned char lead, const char* p, std::size_t left)
    {
        std::size_t n = lead < 0xC2 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 1;
        if (n > left)
            return 1;
        for (std::size_t i = 1; i < n; ++i)
            if ((static_cast<unsigned char>(p[i]) & 0xC0) != 0x80)
                return 1;
        return n;
    }
};

ReportWriter::~ReportWriter()
{
    // A destructor has no way to report a failed last write; callers who need to know must call
    // close() themselves.
    std::string ignored;
    if (impl_)
        close(ignored);
}

bool ReportWriter::create(const std::string& path, std::string& error)
{
    if (impl_) {
        std::string ignored;
        close(ignored);
    }
    // Opened before the file, because O_TRUNC empties an existing report at once; without a
    // converter the old one stays as it was.
    iconv_t encoder = iconv_open(kCodePage932, "UTF-8");
    if (encoder == reinterpret_cast<iconv_t>(-1)) {
        error = "this system cannot write Shift-JIS text";
        return false;
    }
    int fd = openNoInterrupt(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        // Read before iconv_close(), which may change errno.
        error = systemReason(errno);
        iconv_close(encoder);
        return false;
    }
    impl_ = new Impl;
    impl_->fd = fd;
    impl_->encoder = encoder;
    impl_->path = path;
    return true;
}

void ReportWriter::writeLine(const std::string& line)
{
    // Lines after a failure are dropped silently. It shows in failed(), flush() and close(), so a
    // caller need not check after each line.
    if (!impl_ || !impl_->error.empty())
        return;
    impl_->encode(line);
    // Added behind the encoder, which is possible because CR and LF are the same single bytes in
    // code page 932.
    impl_->pending.append("\r\n");
    if (impl_->pending.size() >= kWriteChunk)
        impl_->writePending();
}

bool ReportWriter::flush()
{
    if (!impl_)
        return false;
    impl_->writePending();
    return impl_->error.empty();
}

bool ReportWriter::close(std::string& error)
{
    if (!impl_) {
        error = "the report is not open";
        return false;
    }
    Impl& d = *impl_;
    if (d.error.empty())
        d.writePending();
    int rc = ::close(d.fd);
    // Keeps ~Impl() from closing the number a second time, when it might already belong to another
    // file.
    d.fd = -1;
    // Some file systems report a failed write only at close(), so its result counts. An earlier
    // error is kept, as it is nearer to the cause.
    if (rc != 0 && d.error.empty() && errno != EINTR)
        d.error = "the report could not be written: " + systemReason(errno);
    bool ok = d.error.empty();
    if (!ok)
        error = d.error;
    // Impl is about to go; these two let path() and failed() still answer for the finished report.
    closedPath_ = d.path;
    closedFailed_ = !ok;
    delete impl_;
    impl_ = nullptr;
    return ok;
}

bool ReportWriter::isOpen() const { return impl_ != nullptr; }

bool ReportWriter::failed() const { return impl_ ? !impl_->error.empty() : closedFailed_; }

const std::string& ReportWriter::path() const { return impl_ ? impl_->path : closedPath_; }

// ---- the report's number symbols ------------------------------------------------

namespace {

// The whole text converted by a fresh converter, or nothing on any failure.
std::optional<std::string> convertAll(const char* to, const char* from, const std::string& text)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    // Room enough for both directions: halfwidth katakana grow the most, from one byte to three.
    std::string out(4 * text.size() + 8, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* o = out.data();
    std::size_t outLeft = out.size();
    const std::size_t rc = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1) || inLeft != 0)
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace

bool survivesReportEncoding(const std::string& utf8)
{
    // Converting both ways also catches a character that can be written but reads back as a
    // different one.
    const std::optional<std::string> written = convertAll(kCodePage932, "UTF-8", utf8);
    if (!written)
        return false;
    const std::optional<std::string> readBack = convertAll("UTF-8", kCodePage932, *written);
    return readBack && *readBack == utf8;
}

RegionalSymbols reportSymbols(const RegionalSymbols& regional)
{
    // If either symbol fails, both are replaced, so the pair stays consistent; the other regional
    // settings are kept. Otherwise encode() would print '?' inside numbers.
    if (survivesReportEncoding(regional.decimalSeparator) && survivesReportEncoding(regional.minusSign))
        return regional;
    RegionalSymbols plain = regional;
    const RegionalSymbols defaults;
    plain.decimalSeparator = defaults.decimalSeparator;
    plain.minusSign = defaults.minusSign;
    return plain;
}

}  // namespace platform
