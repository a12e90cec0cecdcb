/*
 * Writes a file either straight into its target or into a randomly named one beside it, which
 * commit() renames over the target. create() picks the way and records it in aside_: empty means
 * in place, and commit() and discard() go by that. The data passes through writeAll() in between;
 * an object destroyed without a commit ends in discard().
 */
#include "platform/replacing_file.h"

#include <cstdint>
#include <random>
#include <utility>

#include "platform/same_file.h"

namespace platform {

namespace {

// Names tried for the new file before giving up: another run writing the
// same target at once holds one.
constexpr int kNamesTried = 16;

// A name beside `target` that no other run picks: random, since runs at
// once share no counter.
std::string asideName(const std::string& target)
{
    std::random_device entropy;
    const std::uint64_t value = (std::uint64_t{entropy()} << 32) ^ entropy();
    std::string name = target + ".part-";
    // Sixteen hexadecimal digits, highest first: the value 0x1F gives fourteen zeros and then 1f.
    for (int shift = 60; shift >= 0; shift -= 4)
        name += "0123456789abcdef"[(value >> shift) & 0xF];
    return name;
}

}  // namespace

// aside_ has to be emptied in the source, or its destructor would remove the file this object now
// owns.
ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : file_(std::move(other.file_)), aside_(std::exchange(other.aside_, {})), target_(std::move(other.target_))
{
}

ReplacingFile& ReplacingFile::operator=(ReplacingFile&& other) noexcept
{
    if (this != &other) {
        discard();
        file_ = std::move(other.file_);
        aside_ = std::exchange(other.aside_, {});
        target_ = std::move(other.target_);
    }
    return *this;
}

ReplacingFile::~ReplacingFile() { discard(); }

std::variant<ReplacingFile, FileProblem> ReplacingFile::create(const std::string& path, Replacement how)
{
    ReplacingFile whole;
    if (how == Replacement::inPlace || fileKind(path) == FileKind::other) {
        auto opened = NativeFile::createForWriting(path);
        if (auto* problem = std::get_if<FileProblem>(&opened))
            return std::move(*problem);
        whole.file_ = std::move(std::get<NativeFile>(opened));
        whole.target_ = path;
        return whole;
    }
    const std::string target = writtenPath(path);
    for (int attempt = 0;; ++attempt) {
        const std::string aside = asideName(target);
        bool taken = false;
        auto created = NativeFile::createNew(aside, taken);
        if (auto* problem = std::get_if<FileProblem>(&created)) {
            // Only a name already taken is worth another draw; any other problem is returned at
            // once, and so is the sixteenth collision.
            if (taken && attempt + 1 < kNamesTried)
                continue;
            return std::move(*problem);
        }
        whole.file_ = std::move(std::get<NativeFile>(created));
        whole.aside_ = aside;
        whole.target_ = target;
        if (fileKind(target) == FileKind::regular)
            copyAccessRights(target, aside);
        return whole;
    }
}

std::optional<FileProblem> ReplacingFile::writeAll(const char* data, std::size_t size)
{
    return file_.writeAll(data, size);
}

std::optional<FileProblem> ReplacingFile::commit()
{
    std::optional<FileProblem> problem;
    if (!aside_.empty())
        problem = file_.syncToDisk();
    // Closed even when syncing failed, and before the rename; the earliest problem is the one
    // reported.
    if (const std::optional<FileProblem> closing = file_.close(); closing && !problem)
        problem = closing;
    if (!problem && !aside_.empty())
        problem = replaceFile(aside_, target_);
    if (problem)
        discard();
    // After the rename the aside name is no longer ours, so the destructor's discard() must find
    // nothing to remove.
    aside_.clear();
    return problem;
}

void ReplacingFile::discard()
{
    file_.close();
    if (!aside_.empty())
        removeFile(std::exchange(aside_, {}));
}

}  // namespace platform
