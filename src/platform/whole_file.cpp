/*
 * Gathers a file chunk by chunk into one string; a problem on opening or midway replaces the
 * result, dropping the bytes already read.
 */
#include "platform/whole_file.h"

#include "platform/native_file.h"

namespace platform {

std::variant<std::string, FileProblem> readWholeFile(const std::string& path)
{
    auto opened = NativeFile::openForReading(path);
    if (auto* problem = std::get_if<FileProblem>(&opened))
        return *problem;
    NativeFile& file = std::get<NativeFile>(opened);
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        auto got = file.read(buffer, sizeof buffer);
        if (auto* problem = std::get_if<FileProblem>(&got))
            return *problem;
        const std::size_t n = std::get<std::size_t>(got);
        // Zero bytes read means the end, so an empty file yields an empty string.
        if (n == 0)
            return bytes;
        bytes.append(buffer, n);
    }
}

}  // namespace platform
