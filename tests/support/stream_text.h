// What a piece of code wrote to a stream, for tests of messages and progress
// lines: the code writes to a temporary file as it would to stderr.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace testsupport {

// Everything written to `f` so far, read back from its start.
inline std::string written(std::FILE* f)
{
    std::fflush(f);
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;)
        text += static_cast<char>(c);
    return text;
}

// What `write` writes to a fresh temporary stream.
inline std::string writtenBy(const std::function<void(std::FILE*)>& write)
{
    std::FILE* f = std::tmpfile();
    if (f == nullptr)
        return "(no temporary file)";
    write(f);
    std::string text = written(f);
    std::fclose(f);
    return text;
}

}  // namespace testsupport
