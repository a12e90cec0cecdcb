/*
 * Gives pictures and other files one sentence: each overload gets the reason from its own wording
 * function and passes it to a shared helper.
 */
#include "texts/save_text.h"

#include "texts/file_text.h"
#include "texts/picture_text.h"

namespace texts {

namespace {

// Both overloads end here, so a change of wording reaches them together.
std::string notSaved(const std::string& path, const std::string& why) { return path + " could not be saved: " + why; }

}  // namespace

std::string notSavedText(const std::string& path, const pictures::PictureProblem& p)
{
    return notSaved(path, pictureProblemText(p));
}

std::string notSavedText(const std::string& path, const platform::FileProblem& p)
{
    return notSaved(path, fileProblemText(p));
}

}  // namespace texts
