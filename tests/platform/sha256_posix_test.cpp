// SHA-256 of files against coreutils' sha256sum, for lengths either side of
// the padding's limits and beyond the reader's buffer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/sha256.h"
#include "support/problem_text.h"
#include "support/scratch_dir.h"

namespace {

std::string sha256sum(const std::string& path)
{
    std::FILE* pipe = popen(("sha256sum '" + path + "'").c_str(), "r");
    if (pipe == nullptr)
        return {};
    char line[128] = {};
    const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    return got ? std::string(line, 64) : std::string();
}

TEST(Sha256, FilesAgreeWithCoreutils)
{
    const testsupport::ScratchDir scratch;
    // Lengths about the 56 bytes after which the padding takes a second
    // block, a block, and beyond the reader's buffer of 1 MiB.
    for (std::size_t length : {std::size_t{55}, std::size_t{56}, std::size_t{63}, std::size_t{64}, std::size_t{65},
                               std::size_t{119}, std::size_t{120}, (std::size_t{1} << 20) + 7}) {
        std::string bytes(length, '\0');
        for (std::size_t k = 0; k < length; ++k)
            bytes[k] = static_cast<char>((k * 131 + length) % 256);
        const std::string path = scratch.file(std::to_string(length) + ".bin");
        testsupport::writeBytes(path, bytes);
        const auto digest = platform::fileSha256Hex(path);
        ASSERT_TRUE(std::holds_alternative<std::string>(digest)) << path;
        const std::string expected = sha256sum(path);
        ASSERT_EQ(expected.size(), 64u) << "sha256sum gave no digest for " << path;
        EXPECT_EQ(std::get<std::string>(digest), expected) << length << " bytes";
        EXPECT_EQ(platform::sha256Hex(bytes), expected) << length << " bytes";
    }
    const auto missing = platform::fileSha256Hex(scratch.file("missing"));
    ASSERT_TRUE(std::holds_alternative<platform::FileProblem>(missing));
    EXPECT_EQ(testsupport::problemText(std::get<platform::FileProblem>(missing)), "No such file or directory");
}

}  // namespace
