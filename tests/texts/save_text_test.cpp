// The windows' sentence for a file not saved: the name, then the problem in
// its own words; the windows' tests show which failure reaches which window.
#include "texts/save_text.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

namespace file = platform::file;

TEST(SaveText, NamesTheFileThenWhatStoodInTheWay)
{
    const std::string path = "/data/\u5206\u6790/rho.png";  // a name in Japanese stays as it was
    const struct {
        std::string sentence;
        const char* expected;
    } rows[] = {
        {texts::notSavedText(path, pictures::PictureProblem{platform::FileProblem{file::SystemError{ENOSPC}}}),
         "/data/\u5206\u6790/rho.png could not be saved: No space left on device"},
        {texts::notSavedText(path, pictures::PictureProblem{pictures::picture::NothingDrawn{}}),
         "/data/\u5206\u6790/rho.png could not be saved: nothing has been drawn yet."},
        {texts::notSavedText(path, pictures::PictureProblem{pictures::picture::DrawingNotStored{"Unsupported image format"}}),
         "/data/\u5206\u6790/rho.png could not be saved: Unsupported image format"},
        {texts::notSavedText(path, platform::FileProblem{file::FolderMissing{"/data/\u5206\u6790"}}),
         "/data/\u5206\u6790/rho.png could not be saved: its folder /data/\u5206\u6790 does not exist"},
        {texts::notSavedText(path, platform::FileProblem{file::SystemError{EACCES}}),
         "/data/\u5206\u6790/rho.png could not be saved: Permission denied"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.sentence, row.expected);
}

}  // namespace
