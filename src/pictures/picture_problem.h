// Why a picture file was not written, as pictures::writePicture returns it
// (the expected-failure shape of platform/failure.h): the file's own problem,
// or a drawing that did not come about, as a kind with its values.
// texts::pictureProblemText (texts/picture_text.h) words it; the caller knows
// the file and names it. Plain C++, without Qt, so that the Qt-free texts
// can word it.
#pragma once

#include <string>
#include <variant>

#include "platform/file_problem.h"

namespace pictures {

namespace picture {

struct NothingDrawn {};     // the window has drawn no picture yet
struct NoSvgOutput {};      // this build was made without Qt's SVG module
struct SvgNotStarted {};    // the SVG generator would not take a painter
struct PdfNotStarted {};    // the PDF writer would not take a painter
struct PageNotMade {};      // the PDF writer refused a page of the picture's size
// Qt's image writer (or the buffer the drawing goes to) refused, in its own
// words, which are only known where it failed.
struct DrawingNotStored { std::string qtReason; };

}  // namespace picture

struct PictureProblem {
    using Kind = std::variant<platform::FileProblem, picture::NothingDrawn, picture::NoSvgOutput,
                              picture::SvgNotStarted, picture::PdfNotStarted, picture::PageNotMade,
                              picture::DrawingNotStored>;
    Kind kind;
};

}  // namespace pictures
