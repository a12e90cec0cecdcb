// Files replaced whole, and where a path's links finally lead: checked on
// real links, pipes and device nodes made in a scratch folder, against
// paths written out by hand and the file system's own reading of them.
#include "platform/same_file.h"
#include "platform/replacing_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <string>

#include "support/problem_text.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readBytes;
using testsupport::writeBytes;

// The scratch folder as the system names it (temp folders may sit behind a link).
std::string realFolder(const testsupport::ScratchDir& dir) { return fs::canonical(dir.path()).string(); }

TEST(WrittenPath, FollowsEveryLinkAlsoToAFileNotMadeYet)
{
    testsupport::ScratchDir dir;
    const std::string real = realFolder(dir);
    fs::create_directory(dir.path() / "data");
    fs::create_directory_symlink("data", dir.path() / "folder-link");
    fs::create_symlink("missing.csv", dir.path() / "dangling");
    fs::create_symlink("dangling", dir.path() / "to-dangling");
    fs::create_symlink("../elsewhere/x.json", dir.path() / "data" / "up");
    fs::create_symlink(dir.file("data/absolute-target"), dir.path() / "absolute");
    fs::create_symlink("folder-link/deep", dir.path() / "through-folder-link");
    fs::create_symlink("loop-b", dir.path() / "loop-a");
    fs::create_symlink("loop-a", dir.path() / "loop-b");
    writeBytes(dir.file("data/there.txt"), "x");
    fs::create_symlink("data/there.txt", dir.path() / "existing");

    const struct {
        const char* given;
        std::string written;
    } cases[] = {
        {"plain.txt", real + "/plain.txt"},
        {"dangling", real + "/missing.csv"},
        {"to-dangling", real + "/missing.csv"},
        {"folder-link/new.csv", real + "/data/new.csv"},
        {"data/../folder-link/./new.csv", real + "/data/new.csv"},
        {"data/up", real + "/elsewhere/x.json"},
        {"absolute", real + "/data/absolute-target"},
        {"through-folder-link", real + "/data/deep"},
        {"existing", fs::canonical(dir.path() / "existing").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(platform::writtenPath(dir.file(c.given)), c.written);
    }
    // A loop of links ends (the system refuses it when it is written).
    const std::string loop = platform::writtenPath(dir.file("loop-a"));
    EXPECT_TRUE(loop == real + "/loop-a" || loop == real + "/loop-b") << loop;

    EXPECT_TRUE(platform::writeOneFile(dir.file("dangling"), dir.file("missing.csv")));
    EXPECT_TRUE(platform::writeOneFile(dir.file("to-dangling"), dir.file("folder-link/../missing.csv")));
    EXPECT_FALSE(platform::writeOneFile(dir.file("dangling"), dir.file("data/missing.csv")));
    fs::create_hard_link(dir.path() / "data" / "there.txt", dir.path() / "hard");
    EXPECT_TRUE(platform::writeOneFile(dir.file("hard"), dir.file("existing")));
}

TEST(ReplacingFile, ReplacesTheFileAtTheEndOfItsLinksOnlyWhenCommitted)
{
    testsupport::ScratchDir dir;
    writeBytes(dir.file("old.csv"), "the earlier file\n");
    chmod(dir.file("old.csv").c_str(), 0640);
    fs::create_symlink("old.csv", dir.path() / "link.csv");

    auto created = platform::ReplacingFile::create(dir.file("link.csv"), platform::Replacement::throughCopy);
    ASSERT_TRUE(std::holds_alternative<platform::ReplacingFile>(created));
    platform::ReplacingFile& file = std::get<platform::ReplacingFile>(created);
    EXPECT_EQ(testsupport::problemText(file.writeAll("new\n", 4)), "");
    EXPECT_EQ(readBytes(dir.file("old.csv")), "the earlier file\n") << "nothing replaced before the commit";
    EXPECT_EQ(testsupport::problemText(file.commit()), "");

    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.csv")) << "the link stays a link";
    EXPECT_EQ(readBytes(dir.file("old.csv")), "new\n");
    struct stat st{};
    ASSERT_EQ(stat(dir.file("old.csv").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << "the replaced file's rights are kept";
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2) << "nothing left beside";

    // Dropped before its commit: the earlier file stays, and nothing is left beside it.
    {
        auto dropped = platform::ReplacingFile::create(dir.file("old.csv"), platform::Replacement::throughCopy);
        ASSERT_TRUE(std::holds_alternative<platform::ReplacingFile>(dropped));
        std::get<platform::ReplacingFile>(dropped).writeAll("half", 4);
    }
    EXPECT_EQ(readBytes(dir.file("old.csv")), "new\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);

    // Through a dangling link: the link's target is made.
    fs::create_symlink("made.json", dir.path() / "dangling");
    auto made = platform::ReplacingFile::create(dir.file("dangling"), platform::Replacement::throughCopy);
    ASSERT_TRUE(std::holds_alternative<platform::ReplacingFile>(made));
    std::get<platform::ReplacingFile>(made).writeAll("{}", 2);
    EXPECT_EQ(testsupport::problemText(std::get<platform::ReplacingFile>(made).commit()), "");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling"));
    EXPECT_EQ(readBytes(dir.file("made.json")), "{}");
}

// Written in place, never renamed over: a pipe delivers the bytes to its
// reader and stays a pipe; a device node stays a device node.
TEST(ReplacingFile, PipesAndDevicesAreWrittenInPlace)
{
    testsupport::ScratchDir dir;
    const std::string pipe = dir.file("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    auto reader = std::async(std::launch::async, [&pipe] { return readBytes(pipe); });
    {
        auto created = platform::ReplacingFile::create(pipe, platform::Replacement::throughCopy);
        ASSERT_TRUE(std::holds_alternative<platform::ReplacingFile>(created));
        std::get<platform::ReplacingFile>(created).writeAll("through the pipe", 16);
        EXPECT_EQ(testsupport::problemText(std::get<platform::ReplacingFile>(created).commit()), "");
    }
    EXPECT_EQ(reader.get(), "through the pipe");
    EXPECT_TRUE(fs::is_fifo(pipe));

    // A private copy of /dev/full (a root's test may make device nodes): the
    // disk-full reason comes back in the system's words, and the node stays.
    const std::string full = dir.file("full");
    if (mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "device nodes cannot be made here";
    auto created = platform::ReplacingFile::create(full, platform::Replacement::throughCopy);
    ASSERT_TRUE(std::holds_alternative<platform::ReplacingFile>(created));
    const std::string bytes(1000, 'x');
    EXPECT_EQ(testsupport::problemText(std::get<platform::ReplacingFile>(created).writeAll(bytes.data(), bytes.size())),
              "No space left on device");
    std::get<platform::ReplacingFile>(created).discard();
    EXPECT_TRUE(fs::is_character_file(full));
}

}  // namespace
