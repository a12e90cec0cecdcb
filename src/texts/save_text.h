// The windows' sentence for a file they could not save: the file's name and
// what stood in the way, in the words of texts::pictureProblemText or
// texts::fileProblemText, so that a picture and a table are told alike.
#pragma once

#include <string>

#include "pictures/picture_problem.h"
#include "platform/file_problem.h"

namespace texts {

// "<path> could not be saved: <why>", e.g.
// "/data/rho.png could not be saved: No space left on device".
std::string notSavedText(const std::string& path, const pictures::PictureProblem& p);
std::string notSavedText(const std::string& path, const platform::FileProblem& p);

}  // namespace texts
