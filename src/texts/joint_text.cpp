/*
 * Visits the refusal variant with a function object that carries the file name, so that every
 * sentence can open with it.
 */
#include "texts/joint_text.h"

#include "joint/joint_data.h"
#include "platform/number_text.h"

namespace texts {

namespace {

// std::visit needs a call operator for each alternative, so a new kind of refusal does not compile
// until it is worded here. The reference lasts only as long as the caller's string.
struct Sentence {
    const std::string& file;
    std::string operator()(const joint::refusal::TooManyItems& p) const
    {
        return file + ": " + platform::plainInteger(static_cast<std::int64_t>(p.items))
               + " items; the joint model takes at most " + platform::plainInteger(joint::kMaxJointItems)
               + ". Use --model pairwise for more.";
    }
    std::string operator()(const joint::refusal::SingleCategory& p) const
    {
        return file + ": item " + p.item + " has only one category; the joint model needs two in every item.";
    }
};

}  // namespace

std::string jointRefusalText(const std::string& file, const joint::ItemRefusal& why)
{
    return std::visit(Sentence{file}, why);
}

}  // namespace texts
