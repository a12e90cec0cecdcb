// A fresh directory per test, removed with everything in it afterwards.
#pragma once

#include <charconv>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace testsupport {

// Paths in and out are UTF-8, as the platform layer takes them, on any host.
class ScratchDir {
public:
    ScratchDir()
    {
        std::random_device seed;
        const auto base = std::filesystem::temp_directory_path();
        do {
            path_ = base / ("polychoric-" + std::to_string(seed()));
        } while (!std::filesystem::create_directory(path_));
    }
    ~ScratchDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string file(const std::string& name) const
    {
        return utf8(path_ / std::filesystem::path(std::u8string(name.begin(), name.end())));
    }
    const std::filesystem::path& path() const { return path_; }
    // The folder itself as a UTF-8 path.
    std::string text() const { return utf8(path_); }

private:
    static std::string utf8(const std::filesystem::path& p)
    {
        const std::u8string t = p.u8string();
        return {t.begin(), t.end()};
    }
    std::filesystem::path path_;
};

inline void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string fixturePath(const std::string& name)
{
    return std::string(POLYCHORIC_SOURCE_DIR) + "/tests/app/fixtures/" + name;
}

// A whole number as the program's messages write it.
inline std::string decimal(long long v)
{
    char buf[24];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

}  // namespace testsupport
