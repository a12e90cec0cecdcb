// Whole numbers and doubles as plain text for messages and files: digits
// from std::to_chars, '.' as the separator, never the C locale.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>

#include "platform/number_text.h"

namespace import {

inline std::string decimalText(std::int64_t v) { return platform::plainInteger(v); }

// The shortest text that reads back as the same double.
inline std::string roundTripText(double v)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace import
