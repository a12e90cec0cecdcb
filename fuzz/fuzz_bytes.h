// The fuzz targets' input read as values: each call takes the next bytes, and
// an input that has run out reads as zero bytes, so every input, however
// short, gives a whole set of values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace fuzzsupport {

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : p_(data), left_(size) {}
    std::uint8_t byte()
    {
        if (left_ == 0)
            return 0;
        --left_;
        return *p_++;
    }
    // sizeof(T) bytes in the order T has them in memory.
    template <class T>
    T value()
    {
        unsigned char raw[sizeof(T)] = {};
        for (auto& b : raw)
            b = byte();
        T v;
        std::memcpy(&v, raw, sizeof v);
        return v;
    }
    // The bits of a double, the first byte the most significant: the sign and
    // the exponent come first, so short inputs reach NaN and the infinities.
    double number()
    {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits = bits << 8 | byte();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // Four bytes, the first the most significant; any sign.
    std::int32_t count()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | byte();
        return static_cast<std::int32_t>(v);
    }
    // A string of shortest to longest bytes of any value, its length first.
    std::string text(std::size_t shortest, std::size_t longest)
    {
        std::string t(shortest + byte() % (longest - shortest + 1), '\0');
        for (char& c : t)
            c = static_cast<char>(byte());
        return t;
    }
    // Up to `most` numbers, their count first.
    std::vector<double> numbers(std::size_t most)
    {
        std::vector<double> v(byte() % (most + 1));
        for (double& x : v)
            x = number();
        return v;
    }

private:
    const std::uint8_t* p_;
    std::size_t left_;
};

}  // namespace fuzzsupport
