// What the text files do that only POSIX systems have: file modes, a full
// device to write to, files a user may not read.
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/text_file_test_support.h"

namespace {

using platform::ReportWriter;
using platform::TextLineReader;
using text_file_test::TempDir;
using text_file_test::writeBytes;

TEST(TextLineReaderPosix, UnreadableFileGivesAReason)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    TempDir dir;
    writeBytes(dir.file("locked.txt"), "a\n");
    chmod(dir.file("locked.txt").c_str(), 0);
    TextLineReader reader;
    std::string error;
    EXPECT_FALSE(reader.open(dir.file("locked.txt"), error));
    EXPECT_EQ(error, "Permission denied");
}

TEST(ReportWriterPosix, FileModeFollowsUmask)
{
    TempDir dir;
    mode_t old = umask(027);
    ReportWriter w;
    std::string error;
    ASSERT_TRUE(w.create(dir.file("r.txt"), error));
    umask(old);
    ASSERT_TRUE(w.close(error));
    struct stat st {};
    ASSERT_EQ(stat(dir.file("r.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(ReportWriterPosix, ReportsAFullDisk)
{
    {
        ReportWriter w;
        std::string error;
        ASSERT_TRUE(w.create("/dev/full", error)) << error;
        w.writeLine("Kx = 5");
        EXPECT_FALSE(w.close(error));
        EXPECT_EQ(error, "the report could not be written: No space left on device");
        EXPECT_TRUE(w.failed());
    }
    {
        // More than the buffer holds: the failure shows before close.
        ReportWriter w;
        std::string error;
        ASSERT_TRUE(w.create("/dev/full", error));
        w.writeLine(std::string(200 * 1024, 'x'));
        EXPECT_TRUE(w.failed());
        w.writeLine("dropped");
        EXPECT_FALSE(w.close(error));
        EXPECT_NE(error.find("No space left on device"), std::string::npos);
    }
}

}  // namespace
