// SHA-256 (FIPS 180-4) of bytes and of files: the fingerprint by which the
// shards of a split matrix show that they were made from one data file, and
// by which a shard file shows that it is whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "platform/file_problem.h"

namespace platform {

class Sha256 {
public:
    Sha256();
    void add(const char* data, std::size_t size);
    // The digest of everything added, as 64 lower-case hexadecimal digits;
    // the object is spent afterwards.
    std::string finishHex();

private:
    void compress(const unsigned char* block);

    std::array<std::uint32_t, 8> state_;
    std::array<unsigned char, 64> block_{};
    std::size_t filled_ = 0;
    std::uint64_t length_ = 0;  // bytes added
};

std::string sha256Hex(std::string_view bytes);

// The digest of the file's bytes, or why it cannot be read.
std::variant<std::string, FileProblem> fileSha256Hex(const std::string& path);

}  // namespace platform
