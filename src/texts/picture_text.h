// Why a picture file was not written, as the user reads it after the file's
// name ("... could not be saved: "): one sentence per kind of
// pictures::PictureProblem, the same for the windows and the command line.
#pragma once

#include <string>

#include "pictures/picture_problem.h"

namespace texts {

// What stood in the way, without the file: a file's problem in
// texts::fileProblemText's words, "nothing has been drawn yet.",
// "a page of this size cannot be made.".
std::string pictureProblemText(const pictures::PictureProblem& p);

}  // namespace texts
