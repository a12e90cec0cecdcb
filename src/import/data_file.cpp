/*
 * Routes a path to the reader for its kind of data: a folder is refused first, then the
 * lower-cased extension picks the package reader or, for anything else, the delimited-text reader.
 */
#include "import/data_file.h"

#include <algorithm>
#include <filesystem>

#include "import/csv_reader.h"
#include "import/readstat_reader.h"
#include "platform/filesystem_path.h"

namespace import {

namespace {

std::string lowerExtension(const std::string& path)
{
    std::string ext = platform::utf8Text(platform::filesystemPath(path).extension());
    // Only ASCII letters change, so ".SAV" becomes ".sav" in any locale and UTF-8 bytes stay
    // intact.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c); });
    return ext;
}

}  // namespace

Imported<RawTable> readDataFile(const std::string& path, TextChoice encoding)
{
    std::error_code ec;
    // With an error code passed, a failed lookup yields false instead of throwing, so a path that
    // does not exist goes on to a reader.
    if (std::filesystem::is_directory(platform::filesystemPath(path), ec))
        return ImportProblem{path, problem::IsFolder{}};
    const std::string ext = lowerExtension(path);
    if (ext == ".sav" || ext == ".zsav")
        return readPackageFile(path, PackageFormat::spss);
    if (ext == ".dta")
        return readPackageFile(path, PackageFormat::stata);
    return readDelimitedFile(path, encoding);
}

}  // namespace import
