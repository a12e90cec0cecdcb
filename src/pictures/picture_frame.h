// Where the graph's normalised coordinates land in a picture of a given
// size: the frame spans 5% to 95% of the width and 15% to 85% of the height.
// The window and the picture files share it, so both put every mark on the
// same pixel.
#pragma once

#include <cstdint>

namespace pictures {

// A double cut toward zero into 32 bits; a value outside that range (or not
// a number) gives the smallest integer, as the processor's own conversion does.
inline std::int32_t truncate32(double v)
{
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

struct PictureFrame {
    std::int32_t pw = 0;  // picture width in pixels
    std::int32_t ph = 0;  // picture height in pixels
    std::int32_t x0 = 0;  // column of normalised x = 0
    std::int32_t y0 = 0;  // row of normalised y = 0
    std::int32_t xu = 0;  // pixels per normalised unit across
    std::int32_t yu = 0;  // pixels per normalised unit upward

    static PictureFrame forSize(std::int32_t width, std::int32_t height)
    {
        return {width, height, truncate32(width * 0.05), truncate32(height * 0.85),
                truncate32(width * 0.9), truncate32(height * 0.7)};
    }
    std::int32_t pos_x(double x) const
    {
        return truncate32(static_cast<double>(xu) * x + static_cast<double>(x0));
    }
    std::int32_t pos_y(double y) const
    {
        return truncate32(static_cast<double>(y0) - static_cast<double>(yu) * y);
    }
};

}  // namespace pictures
