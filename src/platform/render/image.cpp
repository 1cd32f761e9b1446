/*
 * Writes the picture through stb_image_write, refusing a buffer whose byte count does not match
 * its dimensions.
 */
#include "platform/render/image.hpp"

#include <stb/stb_image_write.h>

namespace pw {

bool Image::SavePng(const std::string& path) const {
    if (empty() || rgba.size() != static_cast<std::size_t>(width) * height * 4) return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace pw
