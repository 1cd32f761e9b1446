#pragma once
// A picture in memory: RGBA, 8 bits a channel, rows from the top down.

#include <cstdint>
#include <string>
#include <vector>

namespace pw {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* pixel(int x, int y) {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
    const std::uint8_t* pixel(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }

    // Writes the picture as a PNG file; false when it is empty or the file
    // cannot be written.
    bool SavePng(const std::string& path) const;
};

}  // namespace pw
