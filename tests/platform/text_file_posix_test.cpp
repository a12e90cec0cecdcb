// What the text files do that only POSIX systems have: file modes, a full
// device to write to, files a user may not read, devices and pipes to read.
#include "platform/report_writer.h"
#include "platform/text_line_reader.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/text_file_test_support.h"
#include "support/problem_text.h"

namespace {

using platform::ReportWriter;
using platform::TextLineReader;
using text_file_test::TempDir;
using text_file_test::writeBytes;

// An input is read to its end twice: a device that never ends (/dev/zero)
// or a pipe (which no one may be writing to) is refused at once, where it
// was read for ever or waited on.
TEST(TextLineReaderPosix, DevicesAndPipesAreRefusedAsNotFiles)
{
    TempDir dir;
    const std::string pipe = dir.file("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {std::string("/dev/zero"), pipe}) {
        SCOPED_TRACE(path);
        const auto detected = platform::detectFileEncoding(path);
        ASSERT_TRUE(std::holds_alternative<platform::FileProblem>(detected));
        EXPECT_EQ(testsupport::problemText(std::get<platform::FileProblem>(detected)),
                  "it is a device or a pipe, not a file");
        TextLineReader reader;
        EXPECT_EQ(testsupport::problemText(reader.open(path, platform::TextEncoding::Utf8)),
                  "it is a device or a pipe, not a file");
        EXPECT_FALSE(reader.isOpen());
    }
}

TEST(TextLineReaderPosix, UnreadableFileGivesAReason)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    TempDir dir;
    writeBytes(dir.file("locked.txt"), "a\n");
    // The mode is cleared only after the content is written, since mode 0 would stop writeBytes
    // from opening the file as well.
    chmod(dir.file("locked.txt").c_str(), 0);
    TextLineReader reader;
    EXPECT_EQ(testsupport::problemText(reader.open(dir.file("locked.txt"))), "Permission denied");
}

TEST(ReportWriterPosix, FileModeFollowsUmask)
{
    TempDir dir;
    // The mask is process-wide and takes effect when a file is created, so it is set before create
    // and put back straight after it.
    mode_t old = umask(027);
    ReportWriter w;
    ASSERT_EQ(testsupport::problemText(w.create(dir.file("r.txt"))), "");
    umask(old);
    ASSERT_EQ(testsupport::problemText(w.close()), "");
    struct stat st {};
    ASSERT_EQ(stat(dir.file("r.txt").c_str(), &st), 0);
    // The 0777 mask drops the file type bits. Creation mode 0666 under umask 027 gives 0640: the
    // group loses write, others lose everything.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// On Linux, /dev/full opens normally but refuses writes with ENOSPC, so create succeeds in both
// blocks.
TEST(ReportWriterPosix, ReportsAFullDisk)
{
    {
        ReportWriter w;
        std::string error;
        ASSERT_EQ(testsupport::problemText(w.create("/dev/full")), "");
        w.writeLine("Kx = 5");
        // One short line fits in the buffer, so the error first appears when close flushes it.
        EXPECT_EQ(testsupport::problemText(w.close()), "the report could not be written: No space left on device");
        EXPECT_TRUE(w.failed());
    }
    {
        // More than the buffer holds: the failure shows before close.
        ReportWriter w;
        ASSERT_EQ(testsupport::problemText(w.create("/dev/full")), "");
        w.writeLine(std::string(200 * 1024, 'x'));
        EXPECT_TRUE(w.failed());
        // A write after the failure must do no harm, and close must still give the disk-full
        // reason.
        w.writeLine("dropped");
        const std::string reason = testsupport::problemText(w.close());
        EXPECT_NE(reason.find("No space left on device"), std::string::npos) << reason;
    }
}

}  // namespace
