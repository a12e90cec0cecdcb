/*
 * Words each kind of file problem by visiting the variant in FileProblem::kind with Wording, which
 * has one overload per kind. The results are fragments without a capital or a full stop, so that
 * callers can set them after a file name, a line number or an opening such as "the file cannot be
 * opened: ". Codes from the system go through systemText, alone or after a few words on what
 * failed.
 */
#include "texts/file_text.h"

#include <system_error>

#include "platform/number_text.h"

namespace texts {

namespace {

namespace file = platform::file;
using platform::TextEncoding;

// The C library's words for the code, the same on every system.
std::string systemText(file::SystemError e) { return std::generic_category().message(e.code); }

// Shift-JIS is read only where the file is not UTF-8, so both were tried.
constexpr const char* kNotUtf8Either = ", and the file is not valid UTF-8 text either";

// A kind that no overload accepts does not compile in std::visit, so a new one needs its sentence
// here.
struct Wording {
    std::string operator()(const file::SystemError& p) const { return systemText(p); }
    std::string operator()(const file::IsFolder&) const { return "it is a folder, not a file"; }
    std::string operator()(const file::NotAFile&) const { return "it is a device or a pipe, not a file"; }
    std::string operator()(const file::FolderMissing& p) const { return "its folder " + p.folder + " does not exist"; }
    std::string operator()(const file::NotAFolder& p) const { return p.folder + " is not a folder"; }
    std::string operator()(const file::FolderNotWritable& p) const
    {
        return "its folder cannot be written: " + systemText(p.why);
    }
    std::string operator()(const file::ReadFailed& p) const { return "the file could not be read: " + systemText(p.why); }
    std::string operator()(const file::ReportWriteFailed& p) const
    {
        return "the report could not be written: " + systemText(p.why);
    }
    std::string operator()(const file::NoShiftJisWriter&) const { return "this system cannot write Shift-JIS text"; }
    std::string operator()(const file::ReportNotOpen&) const { return "the report is not open"; }
    std::string operator()(const file::UnmarkedWideText& p) const
    {
        return "the file looks like " + platform::userName(p.encoding)
               + " text without a byte-order mark; save it as Shift-JIS, as UTF-8, or with a byte-order mark";
    }
    std::string operator()(const file::NoDecoder& p) const
    {
        return "this system cannot decode " + platform::userName(p.encoding) + " text";
    }
    std::string operator()(const file::InvalidBytes& p) const
    {
        // Only Shift-JIS gets the addition about UTF-8; for another encoding the sentence ends at
        // "text".
        return "this line holds bytes that are not valid " + platform::userName(p.encoding) + " text"
               + (p.encoding == TextEncoding::ShiftJis ? kNotUtf8Either : "");
    }
    std::string operator()(const file::EndsInsideCharacter& p) const
    {
        return "the file ends inside a " + platform::userName(p.encoding) + " character"
               + (p.encoding == TextEncoding::ShiftJis ? kNotUtf8Either : "");
    }
    std::string operator()(const file::LineTooLong& p) const
    {
        // Whole-number division: a limit of 1048576 bytes reads as 1 MiB, 1572864 also as 1, and
        // one below a MiB would read as 0.
        return "this line is longer than "
               + platform::plainInteger(static_cast<std::int64_t>(p.limitBytes / (1024 * 1024))) + " MiB of text";
    }
};

}  // namespace

// Only the kind is worded. A line number held in p is left out, and a caller that wants it puts it
// in front, as the import sentences do.
std::string fileProblemText(const platform::FileProblem& p) { return std::visit(Wording{}, p.kind); }

}  // namespace texts
