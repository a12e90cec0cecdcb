// The command line of the program, read without any window:
//
//   polychoric-bayes analyse INPUT --report REPORT [--kw VALUE]...
//                    [--picture FILE [--size WxH]] [--draws FILE] [--summary FILE] [--seed N]
//                    [--method mcmc|exact] [--quiet]
//   polychoric-bayes matrix DATA --out PREFIX [--items A,B,...] [--jobs N] [--encoding E] [--shard K/N]
//                    [--seed N] [--quiet]
//   polychoric-bayes merge PREFIX | SHARD-FILE... [--out PREFIX] [--quiet]
//   polychoric-bayes --help | --version
//
// Numbers are read with '.' as the decimal separator whatever the regional
// settings, so that a script means the same everywhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/matrix_arguments.h"
#include "cli/merge_arguments.h"
#include "cli/usage_error.h"
#include "engine/method.h"

namespace cli {

inline constexpr int kDefaultPictureWidth = 1200;
inline constexpr int kDefaultPictureHeight = 800;
inline constexpr int kMinPictureSide = 100;
inline constexpr int kMaxPictureSide = 10000;

struct PictureSize {
    int width = kDefaultPictureWidth;
    int height = kDefaultPictureHeight;
};

// `analyse`: the paths as given (made absolute later), the bandwidths of the
// passes after the opening one, in order.
struct AnalyseRequest {
    std::string input;
    std::string report;
    std::vector<double> bandwidths;
    std::optional<std::string> picture;
    PictureSize size;
    std::optional<std::string> draws;
    std::optional<std::string> summary;
    std::optional<std::uint32_t> seed = std::nullopt;  // none: the generator's fixed seed
    // The chains, as the windows run them, unless exact is asked for.
    engine::Method method = engine::Method::mcmc;
    bool quiet = false;
};

struct ShowHelp {};
struct ShowVersion {};

using Command = std::variant<AnalyseRequest, MatrixRequest, MergeRequest, ShowHelp, ShowVersion, UsageError>;

// `args` without the program name.
Command parseArguments(const std::vector<std::string>& args);

// The two usage lines, and the whole --help text.
std::string usageText();
std::string helpText();

// A bandwidth as typed: a positive finite decimal number with '.' as the
// separator (an exponent allowed), or nothing.
std::optional<double> parseBandwidth(const std::string& text);
// "WxH" (or "WXH") with whole numbers of pixels in 100..10000, or nothing.
std::optional<PictureSize> parsePictureSize(const std::string& text);

}  // namespace cli
