// Any argument list: the parser must answer with a request, help, version or
// a usage error (never crash or throw), and a request it accepts must hold
// what the grammar promises: positive finite bandwidths, a picture size in
// range, a picture name with a known extension, no empty path.
//
// Input: arguments separated by NUL bytes.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "cli/arguments.h"

namespace {

[[noreturn]] void broken(const char* what)
{
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    const cli::Command command = cli::parseArguments(args);
    if (const auto* e = std::get_if<cli::UsageError>(&command)) {
        if (e->message.empty())
            broken("a usage error without a message");
        return 0;
    }
    const auto* r = std::get_if<cli::AnalyseRequest>(&command);
    if (!r)
        return 0;
    for (double kw : r->bandwidths)
        if (!(kw > 0.0) || !std::isfinite(kw))
            broken("a bandwidth that is not positive and finite");
    if (r->size.width < cli::kMinPictureSide || r->size.width > cli::kMaxPictureSide
        || r->size.height < cli::kMinPictureSide || r->size.height > cli::kMaxPictureSide)
        broken("a picture size out of range");
    if (r->input.empty() || r->report.empty())
        broken("an empty path");
    if (r->picture) {
        // The file system library's reading of the name: ".png" is a hidden
        // file's name without an ending.
        if (std::filesystem::path(*r->picture).extension().string().size() != 4)
            broken("a picture name without its extension");
    }
    return 0;
}
