// Every kind of file problem as the user reads it after the file's name, with
// the values it carries. The platform's own tests show which file gives which kind.
#include "texts/file_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

namespace file = platform::file;
using platform::TextEncoding;

// Passes one FileProblem after another to texts::fileProblemText and compares the whole sentence.
// Kinds that carry an errno value end in the system's own message for it, so those rows depend on
// the platform's English wording. Kinds that carry a path, an encoding or a size have it worked
// into the sentence.
TEST(FileText, EachKindSaysWhatStandsInTheWay)
{
    // For bytes that do not decode, the encoding decides how the sentence ends: Shift-JIS adds
    // that the file is not valid UTF-8 either, while UTF-8 and Windows-1252 stop earlier. The
    // limit is given in bytes, 64 * 1024 * 1024, and reads 64 MiB.
    const struct {
        platform::FileProblem::Kind kind;
        const char* sentence;
    } rows[] = {
        {file::SystemError{ENOENT}, "No such file or directory"},
        {file::SystemError{EACCES}, "Permission denied"},
        {file::IsFolder{}, "it is a folder, not a file"},
        {file::NotAFile{}, "it is a device or a pipe, not a file"},
        {file::FolderMissing{"/data/none"}, "its folder /data/none does not exist"},
        {file::NotAFolder{"/data/notes.txt"}, "/data/notes.txt is not a folder"},
        {file::FolderNotWritable{{EACCES}}, "its folder cannot be written: Permission denied"},
        {file::ReadFailed{{EIO}}, "the file could not be read: Input/output error"},
        {file::ReportWriteFailed{{ENOSPC}}, "the report could not be written: No space left on device"},
        {file::NoShiftJisWriter{}, "this system cannot write Shift-JIS text"},
        {file::ReportNotOpen{}, "the report is not open"},
        {file::UnmarkedWideText{TextEncoding::Unmarked16Le},
         "the file looks like UTF-16 (little-endian) text without a byte-order mark; save it as Shift-JIS, as UTF-8, "
         "or with a byte-order mark"},
        {file::NoDecoder{TextEncoding::Utf16BeMark}, "this system cannot decode UTF-16 text"},
        {file::InvalidBytes{TextEncoding::ShiftJis},
         "this line holds bytes that are not valid Shift-JIS text, and the file is not valid UTF-8 text either"},
        {file::InvalidBytes{TextEncoding::Utf8}, "this line holds bytes that are not valid UTF-8 text"},
        {file::EndsInsideCharacter{TextEncoding::ShiftJis},
         "the file ends inside a Shift-JIS character, and the file is not valid UTF-8 text either"},
        {file::EndsInsideCharacter{TextEncoding::Windows1252}, "the file ends inside a Windows-1252 character"},
        {file::LineTooLong{std::size_t{64} * 1024 * 1024}, "this line is longer than 64 MiB of text"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(texts::fileProblemText({row.kind, 3}), row.sentence);
}

}  // namespace
