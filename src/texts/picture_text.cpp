/*
 * Visits the kind inside a picture problem and returns its sentence, handing a file's problem on
 * to fileProblemText.
 */
#include "texts/picture_text.h"

#include "texts/file_text.h"

namespace texts {

namespace {

namespace picture = pictures::picture;

// It holds no state, since the caller puts the file's name before the sentence. Each kind in the
// variant needs an overload here, or the visit does not compile.
struct Wording {
    std::string operator()(const platform::FileProblem& p) const { return fileProblemText(p); }
    std::string operator()(const picture::NothingDrawn&) const { return "nothing has been drawn yet."; }
    std::string operator()(const picture::NoSvgOutput&) const { return "this build of the program has no SVG output."; }
    std::string operator()(const picture::SvgNotStarted&) const { return "the SVG drawing could not be started."; }
    std::string operator()(const picture::PdfNotStarted&) const { return "the PDF drawing could not be started."; }
    std::string operator()(const picture::PageNotMade&) const { return "a page of this size cannot be made."; }
    // The reason is passed on unchanged, so its wording and its closing stop, if there is one,
    // come from the problem.
    std::string operator()(const picture::DrawingNotStored& p) const { return p.qtReason; }
};

}  // namespace

std::string pictureProblemText(const pictures::PictureProblem& p) { return std::visit(Wording{}, p.kind); }

}  // namespace texts
