/*
 * Turns a file's bytes into UTF-8 lines without holding the whole file. Bytes go from the file
 * into `raw`, through the decoder into `decoded`, and readLine() cuts lines from there, asking for
 * more only when `decoded` is used up. Failures are stored as a problem and stop the reading. When
 * the caller gives no encoding, the file is read through once to detect it and then opened again
 * for the lines.
 */
#include "platform/text_line_reader.h"

#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/native_file.h"
#include "platform/text_codec.h"

namespace platform {

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

// Rewraps a failed read as ReadFailed, keeping the system error, so that detection and line
// reading report it alike.
FileProblem readFailed(const FileProblem& problem) { return FileProblem{file::ReadFailed{systemErrorOf(problem)}}; }

}  // namespace

std::variant<TextEncoding, FileProblem> detectFileEncoding(const std::string& path, LegacyGuess guess)
{
    std::variant<NativeFile, FileProblem> opened = NativeFile::openForReading(path);
    if (auto* problem = std::get_if<FileProblem>(&opened))
        return std::move(*problem);
    NativeFile& file = std::get<NativeFile>(opened);
    EncodingDetector detector;
    std::vector<char> chunk(kReadChunk);
    for (;;) {
        const std::variant<std::size_t, FileProblem> got = file.read(chunk.data(), chunk.size());
        if (const auto* problem = std::get_if<FileProblem>(&got))
            return readFailed(*problem);
        const std::size_t bytes = std::get<std::size_t>(got);
        // A read of zero bytes is the end of the file. An empty file feeds the detector nothing
        // and comes out as Shift-JIS.
        if (bytes == 0)
            break;
        detector.feed({reinterpret_cast<const unsigned char*>(chunk.data()), bytes});
    }
    return detector.result(guess);
}

// ---- TextLineReader ---------------------------------------------------------

struct TextLineReader::Impl {
    NativeFile file;
    std::unique_ptr<TextDecoder> decoder;
    TextEncoding encoding = TextEncoding::ShiftJis;

    std::vector<char> raw;       // undecoded bytes; [0, rawLength) is pending
    std::size_t rawLength = 0;
    bool endOfFile = false;

    std::string decoded;         // UTF-8 text not yet handed out, from decodedPos
    std::size_t decodedPos = 0;
    // Held back rather than reported at once, so that the lines decoded before the fault are still
    // handed out; readLine() turns it into `problem` when it reaches that place.
    std::optional<FileProblem::Kind> decodeFault;  // why the text after `decoded` cannot be decoded

    // Kept here because the LF of a CR LF pair may arrive only with the next chunk.
    bool dropLeadingLF = false;  // the previous line ended in CR
    long long line = 0;
    // Once set, readLine() returns nothing more until a file is opened anew.
    std::optional<FileProblem> problem;

    // Fills `raw` from the file until it holds at least `wanted` bytes or the
    // file ends. False on a read error (recorded).
    bool readRaw(std::size_t wanted)
    {
        // A read may bring fewer bytes than asked for, hence the loop. Each round has room for at
        // least one full chunk behind the pending bytes.
        while (!endOfFile && rawLength < wanted) {
            if (raw.size() - rawLength < kReadChunk)
                raw.resize(rawLength + kReadChunk);
            const std::variant<std::size_t, FileProblem> got =
                file.read(raw.data() + rawLength, raw.size() - rawLength);
            if (const auto* problem = std::get_if<FileProblem>(&got)) {
                // `line` counts finished lines, so the one being read is the next.
                fail(line + 1, readFailed(*problem).kind);
                return false;
            }
            const std::size_t bytes = std::get<std::size_t>(got);
            if (bytes == 0)
                endOfFile = true;
            rawLength += bytes;
        }
        return true;
    }

    void fail(std::optional<long long> atLine, FileProblem::Kind why) { problem = FileProblem{std::move(why), atLine}; }

    // Prepares the reading: first bytes, decoder, then the mark. Each return of false has recorded
    // a problem first, which open() relies on when it takes the kind from it.
    bool start(TextEncoding chosen)
    {
        raw.resize(kReadChunk);
        // Four bytes are the longest mark; a shorter file simply leaves fewer.
        if (!readRaw(4))
            return false;
        if (isRefused(chosen)) {
            fail(std::nullopt, file::UnmarkedWideText{chosen});
            return false;
        }
        decoder = std::make_unique<TextDecoder>(chosen);
        if (!decoder->ready()) {
            fail(std::nullopt, file::NoDecoder{chosen});
            return false;
        }
        encoding = chosen;
        // The mark is dropped only where it stands: a file that lost it since
        // its encoding was decided is read as it is now.
        const std::size_t mark = markLength(chosen);
        const auto* b = reinterpret_cast<const unsigned char*>(raw.data());
        // Only the mark's own bytes are passed on. With UTF-16LE chosen, a file that starts FF FE
        // 00 00 is tested on FF FE alone and so is not taken for UTF-32LE.
        if (mark > 0 && rawLength >= mark && detectTextEncoding({b, mark}) == chosen) {
            rawLength -= mark;
            std::memmove(raw.data(), raw.data() + mark, rawLength);
        }
        return true;
    }

    // Decodes what `raw` holds (reading one more chunk first when it holds
    // nothing) and appends it to `decoded`. False when no more text will come.
    bool decodeMore()
    {
        if (decodeFault || problem)
            return false;
        // One to three leftover bytes may be only part of a character, so at least one more byte
        // is fetched before decoding, unless the file has ended.
        if (rawLength == 0 || (!endOfFile && rawLength < 4)) {
            if (!readRaw(rawLength + 1))
                return false;
        }
        if (rawLength == 0)
            return false;

        // Text already handed out is removed here, which keeps `decoded` from growing with the
        // file.
        if (decodedPos > 0) {
            decoded.erase(0, decodedPos);
            decodedPos = 0;
        }
        const std::size_t before = decoded.size();
        const TextDecoder::Result r =
            decoder->decode(std::string_view(raw.data(), rawLength), decoded);
        // Bytes the decoder did not consume move to the front, where the next read continues them.
        std::memmove(raw.data(), raw.data() + r.consumed, rawLength - r.consumed);
        rawLength -= r.consumed;

        const bool incomplete = r.stop == TextDecoder::Stop::Incomplete;
        // An incomplete character is a fault only at the end of the file; before that, further
        // bytes may still complete it.
        if (r.stop == TextDecoder::Stop::Invalid || (incomplete && endOfFile)) {
            if (incomplete)
                decodeFault = file::EndsInsideCharacter{encoding};
            else
                decodeFault = file::InvalidBytes{encoding};
        } else if (incomplete) {
            // An incomplete character at the end of the chunk: the next read completes it.
            if (!readRaw(rawLength + 1))
                return false;
        }
        // A fault counts as progress: readLine() first uses up the good text, and its next call
        // here returns false and reports the fault. Leftover bytes count too, since a later round
        // may decode them.
        return decoded.size() > before || decodeFault || rawLength > 0;
    }
};

// The constructors and the destructor are defined here because unique_ptr needs the complete Impl
// to destroy it.
TextLineReader::TextLineReader() = default;

TextLineReader::TextLineReader(std::size_t maxLineBytes) : maxLineBytes_(maxLineBytes) {}

TextLineReader::~TextLineReader() { close(); }

std::optional<FileProblem> TextLineReader::open(const std::string& path)
{
    std::variant<TextEncoding, FileProblem> detected = detectFileEncoding(path);
    if (auto* problem = std::get_if<FileProblem>(&detected))
        return std::move(*problem);
    return open(path, std::get<TextEncoding>(detected));
}

std::optional<FileProblem> TextLineReader::open(const std::string& path, TextEncoding encoding)
{
    close();
    std::variant<NativeFile, FileProblem> opened = NativeFile::openForReading(path);
    if (auto* problem = std::get_if<FileProblem>(&opened))
        return std::move(*problem);
    // Built aside and stored only after start() succeeds, so a failed open leaves the reader
    // closed.
    auto impl = std::make_unique<Impl>();
    impl->file = std::move(std::get<NativeFile>(opened));
    if (!impl->start(encoding))
        return FileProblem{std::move(impl->problem->kind)};  // about the file, not a line
    impl_ = std::move(impl);
    return std::nullopt;
}

TextEncoding TextLineReader::encoding() const { return impl_ ? impl_->encoding : TextEncoding::ShiftJis; }

// Collects one line, which may span several chunks. "a\r\n" gives "a" and then nothing: the second
// call skips the LF, finds the end with `any` still false, and so adds no empty line.
std::optional<std::string> TextLineReader::readLine()
{
    const std::size_t maxLine = maxLineBytes_;
    if (!impl_ || impl_->problem)
        return std::nullopt;
    Impl& d = *impl_;
    std::string text;
    bool any = false;  // something of this line has been seen (text or its end)
    for (;;) {
        if (d.decodedPos == d.decoded.size()) {
            if (!d.decodeMore()) {
                if (d.problem)
                    return std::nullopt;
                if (d.decodeFault) {
                    // Complete lines before the fault have been returned by now; the unfinished
                    // text of this one is dropped.
                    d.fail(d.line + 1, *d.decodeFault);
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
            // Only an LF directly after the CR is skipped. In "a\r\rb" the second CR ends an empty
            // line of its own.
            if (d.decoded[d.decodedPos] == '\n') {
                ++d.decodedPos;
                continue;
            }
        }
        std::string_view rest(d.decoded.data() + d.decodedPos, d.decoded.size() - d.decodedPos);
        std::size_t end = rest.find_first_of("\r\n");
        std::size_t take = end == std::string_view::npos ? rest.size() : end;
        // Checked before appending, so `text` never outgrows the limit; a line of exactly maxLine
        // bytes still passes.
        if (text.size() + take > maxLine) {
            d.fail(d.line + 1, file::LineTooLong{maxLine});
            return std::nullopt;
        }
        text.append(rest.substr(0, take));
        any = true;
        if (end == std::string_view::npos) {
            d.decodedPos = d.decoded.size();
            continue;
        }
        d.dropLeadingLF = rest[end] == '\r';
        d.decodedPos += end + 1;
        ++d.line;
        return text;
    }
}

long long TextLineReader::lineNumber() const { return impl_ ? impl_->line : 0; }

const std::optional<FileProblem>& TextLineReader::problem() const
{
    // Gives the returned reference something to point to when no file is open.
    static const std::optional<FileProblem> none;
    return impl_ ? impl_->problem : none;
}

void TextLineReader::close()
{
    // Discards the line count and any problem along with the buffers, so both must be read before
    // closing.
    impl_.reset();
}

bool TextLineReader::isOpen() const { return impl_ != nullptr; }

}  // namespace platform
