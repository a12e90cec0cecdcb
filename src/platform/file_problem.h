// Why a file could not be opened, read or written, as the platform layer and
// the writers of whole files return it (the expected-failure shape of
// failure.h): a kind with the values its message needs, and the line where
// reading stopped. texts::fileProblemText (texts/file_text.h) words it; the
// caller knows the path and names it in its message.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

#include "platform/text_encoding.h"

namespace platform {

namespace file {

// The system refused. `code` is an errno value (the generic category): a
// Windows error is told by the C library's code nearest to it, so that the
// words are the same on every system ("No such file or directory").
struct SystemError { int code = 0; };
struct IsFolder {};                                // the path names a folder, not a file
// A device or a pipe: an input is read twice, from its start, and to its end.
struct NotAFile {};
struct FolderMissing { std::string folder; };      // the file's folder does not exist
struct NotAFolder { std::string folder; };         // what would be the file's folder is not one
// Replacing an existing file writes a new one beside it, which the folder refuses.
struct FolderNotWritable { SystemError why; };
struct ReadFailed { SystemError why; };            // reading stopped with the system's error
struct ReportWriteFailed { SystemError why; };     // writing or closing the report failed
struct NoShiftJisWriter {};                        // the system has no converter to code page 932
struct ReportNotOpen {};
struct UnmarkedWideText { TextEncoding encoding = TextEncoding::Unmarked16Le; };  // refused, not guessed at
struct NoDecoder { TextEncoding encoding = TextEncoding::ShiftJis; };  // the system cannot decode it
// Bytes that are not text in the file's encoding (for Shift-JIS: not UTF-8 either).
struct InvalidBytes { TextEncoding encoding = TextEncoding::ShiftJis; };
struct EndsInsideCharacter { TextEncoding encoding = TextEncoding::ShiftJis; };
struct LineTooLong { std::size_t limitBytes = 0; };

}  // namespace file

struct FileProblem {
    using Kind = std::variant<file::SystemError, file::IsFolder, file::NotAFile, file::FolderMissing, file::NotAFolder,
                              file::FolderNotWritable, file::ReadFailed, file::ReportWriteFailed,
                              file::NoShiftJisWriter, file::ReportNotOpen, file::UnmarkedWideText, file::NoDecoder,
                              file::InvalidBytes, file::EndsInsideCharacter, file::LineTooLong>;
    Kind kind;
    std::optional<long long> line = std::nullopt;  // 1-based line where reading a text stopped; none for the file as a whole
};

// The system's error of a problem the system reported (SystemError), or EIO
// for another kind, for a problem that wraps it.
file::SystemError systemErrorOf(const FileProblem& problem);

}  // namespace platform
