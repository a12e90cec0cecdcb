/*
 * Picks the message by visiting the problem variant with a function object that borrows the path.
 */
#include "texts/package_write_text.h"

#include <variant>

namespace texts {

namespace {

namespace package_write = import::package_write;

struct PackageWriteWording {
    const std::string& path;
    std::string operator()(const package_write::CannotCreate&) const { return "cannot create " + path; }
    // This message leaves the path out, so a caller that handles several files must name the file
    // itself.
    std::string operator()(const package_write::WriterFailed& p) const { return "ReadStat: " + p.readstatReason; }
    std::string operator()(const package_write::CannotWrite&) const { return "cannot write " + path; }
};

}  // namespace

std::string packageWriteProblemText(const std::string& path, const import::PackageWriteProblem& p)
{
    return std::visit(PackageWriteWording{path}, p);
}

}  // namespace texts
