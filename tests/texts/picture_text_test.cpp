// Every kind of picture problem as the user reads it after the file's name.
// The pictures' own tests show which failure gives which kind.
#include "texts/picture_text.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

namespace picture = pictures::picture;
namespace file = platform::file;

TEST(PictureText, EachKindSaysWhatStoodInTheWay)
{
    const struct {
        pictures::PictureProblem::Kind kind;
        const char* sentence;
    } rows[] = {
        {platform::FileProblem{file::FolderMissing{"/data/none"}}, "its folder /data/none does not exist"},
        {platform::FileProblem{file::SystemError{EACCES}}, "Permission denied"},
        {picture::NothingDrawn{}, "nothing has been drawn yet."},
        {picture::NoSvgOutput{}, "this build of the program has no SVG output."},
        {picture::SvgNotStarted{}, "the SVG drawing could not be started."},
        {picture::PdfNotStarted{}, "the PDF drawing could not be started."},
        {picture::PageNotMade{}, "a page of this size cannot be made."},
        // Qt's words are its own, told as they came.
        {picture::DrawingNotStored{"Unsupported image format"}, "Unsupported image format"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(texts::pictureProblemText(pictures::PictureProblem{row.kind}), row.sentence);
}

}  // namespace
