// UTF-8 text as Windows' wide-character functions take it; only the
// platform layer's Windows files use it.
#pragma once

#include <string>

namespace platform {

// Empty for empty text and for text that is not UTF-8.
std::wstring widePath(const std::string& utf8);

}  // namespace platform
