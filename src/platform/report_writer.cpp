/*
 * Turns UTF-8 lines into code page 932 bytes, gathers them in memory and passes them in large
 * chunks to a ReplacingFile. The Impl exists only while a report is open, so a null impl_ means
 * closed, and close() saves the path and the outcome before dropping it. The first error stops all
 * further writing and decides whether close() commits or discards. The functions at the end choose
 * number symbols by a trial run through the same encoder.
 */
#include "platform/report_writer.h"

#include <cstddef>
#include <memory>
#include <utility>

#include "platform/replacing_file.h"
#include "platform/text_codec.h"

namespace platform {

namespace {

constexpr std::size_t kWriteChunk = 64 * 1024;

FileProblem writeFailed(const FileProblem& problem) { return FileProblem{file::ReportWriteFailed{systemErrorOf(problem)}}; }

}  // namespace

// ---- ReportWriter -------------------------------------------------------------

struct ReportWriter::Impl {
    ReplacingFile file;
    CodePage932Encoder encoder;
    std::string path;
    std::string pending;  // encoded bytes not yet written
    std::optional<FileProblem> error;

    // The buffer is emptied whether or not the write succeeded, and the first error is kept: once
    // it is set, later calls write nothing.
    void writePending()
    {
        if (!error) {
            if (const std::optional<FileProblem> problem = file.writeAll(pending.data(), pending.size()))
                error = writeFailed(*problem);
        }
        pending.clear();
    }
};

ReportWriter::ReportWriter() = default;

ReportWriter::~ReportWriter()
{
    if (impl_)
        close();
}

std::optional<FileProblem> ReportWriter::create(const std::string& path, Replacement how)
{
    if (impl_)
        close();
    auto impl = std::make_unique<Impl>();
    // Checked before the file is created, since creating it in place would already have emptied an
    // earlier report.
    if (!impl->encoder.ready())
        return FileProblem{file::NoShiftJisWriter{}};
    std::variant<ReplacingFile, FileProblem> created = ReplacingFile::create(path, how);
    if (auto* problem = std::get_if<FileProblem>(&created))
        return std::move(*problem);
    impl->file = std::move(std::get<ReplacingFile>(created));
    impl->path = path;
    impl_ = std::move(impl);
    return std::nullopt;
}

void ReportWriter::writeLine(const std::string& line)
{
    if (!impl_ || impl_->error)
        return;
    impl_->encoder.encode(line, impl_->pending);
    impl_->pending.append("\r\n");
    // Tested after a whole line was added, so pending can pass 65536 bytes by part of a line, and
    // each write ends at a line's end.
    if (impl_->pending.size() >= kWriteChunk)
        impl_->writePending();
}

std::optional<FileProblem> ReportWriter::flush()
{
    if (!impl_)
        return FileProblem{file::ReportNotOpen{}};
    impl_->writePending();
    return impl_->error;
}

std::optional<FileProblem> ReportWriter::close()
{
    if (!impl_)
        return FileProblem{file::ReportNotOpen{}};
    Impl& d = *impl_;
    if (!d.error)
        d.writePending();
    // A report written aside replaces the earlier one only when whole.
    if (d.error)
        d.file.discard();
    else if (const std::optional<FileProblem> problem = d.file.commit())
        d.error = writeFailed(*problem);
    // Copied out, like the path below, before reset() destroys the Impl that d refers to.
    std::optional<FileProblem> problem = d.error;
    closedPath_ = d.path;
    closedFailed_ = problem.has_value();
    impl_.reset();
    return problem;
}

bool ReportWriter::isOpen() const { return impl_ != nullptr; }

bool ReportWriter::failed() const { return impl_ ? impl_->error.has_value() : closedFailed_; }

const std::string& ReportWriter::path() const { return impl_ ? impl_->path : closedPath_; }

// ---- the report's number symbols ------------------------------------------------

bool survivesReportEncoding(const std::string& utf8)
{
    CodePage932Encoder encoder;
    if (!encoder.ready())
        return false;
    std::string written;
    encoder.encode(utf8, written);
    TextDecoder decoder(TextEncoding::ShiftJis);
    std::string readBack;
    // A character written as '?' decodes without complaint, so only the comparison with the input
    // catches it.
    return decoder.ready() && decoder.decode(written, readBack).stop == TextDecoder::Stop::End
           && readBack == utf8;
}

RegionalSymbols reportSymbols(const RegionalSymbols& regional)
{
    if (survivesReportEncoding(regional.decimalSeparator) && survivesReportEncoding(regional.minusSign))
        return regional;
    // Both symbols fall back together: a comma with U+2212 as the minus sign becomes '.' and '-',
    // although the comma alone would survive. The remaining symbols stay regional.
    RegionalSymbols plain = regional;
    const RegionalSymbols defaults;
    plain.decimalSeparator = defaults.decimalSeparator;
    plain.minusSign = defaults.minusSign;
    return plain;
}

}  // namespace platform
